#pragma once

#include "OwnedPathCases.h"

#include "studio/PrivateGroups.h"

namespace VedeRirurTest {

// A case's faked directory as the settings store's side of the rule reads it.
inline VedeRirurCore::AccountDirectory accountDirectoryOf(const FakeDirectory& fake) {
    VedeRirurCore::AccountDirectory directory;
    for (const auto& account : fake.accounts)
        directory.accounts.push_back({account.name, account.uid, account.gid});
    for (const auto& group : fake.groups)
        directory.groups.push_back({group.name, group.gid, group.members});
    return directory;
}

} // namespace VedeRirurTest
