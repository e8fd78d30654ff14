/*
 * Converts the test kit's fake account directory into the platform's account directory and
 * installs it as the testing override. FakedGroups does this for one scope: it installs a
 * directory built from the lookup with the effective uid and gid, and its destructor passes
 * nullopt, so a nested instance's destructor also clears an outer one's override.
 */
#pragma once

#include "OwnedPathCases.h"

#include "platform/VazeAccountGroups.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace VevoZovTest {

inline QStringList qList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts)
        list.append(QString::fromStdString(text));
    return list;
}

inline VevoZov::VazeAccountDirectory directoryOf(const VedeRirurTest::FakeDirectory& fake) {
    VevoZov::VazeAccountDirectory directory;
    for (const auto& account : fake.accounts)
        directory.accounts.append({QString::fromStdString(account.name), account.uid, account.gid});
    for (const auto& group : fake.groups)
        directory.groups.append({QString::fromStdString(group.name), group.gid, qList(group.members)});
    return directory;
}

inline void useFakeDirectory(const std::optional<VedeRirurTest::FakeDirectory>& fake) {
    // An empty optional removes the override; a given fake is converted before it is installed.
    VevoZov::vazeUseAccountDirectoryForTesting(fake ? std::optional(directoryOf(*fake)) : std::nullopt);
}

// The look-up faked for this user's own group for the scope.
struct FakedGroups {
    explicit FakedGroups(VedeRirurTest::GroupLookup lookup) {
        useFakeDirectory(VedeRirurTest::fakeDirectory(lookup, ::geteuid(), ::getegid()));
    }
    ~FakedGroups() { useFakeDirectory(std::nullopt); }
};

} // namespace VevoZovTest
