#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace VevoZov {

// The accounts and groups of the system, as its name service lists them.
struct VazeAccount {
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
    bool operator==(const VazeAccount&) const = default;
};
struct VazeGroup {
    QString name;
    gid_t gid = 0;
    QStringList members;
    bool operator==(const VazeGroup&) const = default;
};
struct VazeAccountDirectory {
    QList<VazeAccount> accounts;
    QList<VazeGroup> groups;
    bool operator==(const VazeAccountDirectory&) const = default;
};

// Who may write through a group. A group is private to the user `uid` (a user private group, as Debian
// makes one per account) when it is that user's primary group or its member list is exactly that user, and
// no other account has it as its primary group nor is named in the member list of any entry with its gid. A
// group with no member that is not the user's primary group, or one the directory does not know, is not
// private.
struct VazeGroupWriters {
    bool privateToUser = false;
    // The group's name (its number when the directory has none).
    QString group;
    // The other accounts in it, by name: primary members first, then listed ones.
    QStringList others;
    // The user's own account is not in the directory (one that does not enumerate its accounts): who else
    // is in the group cannot be told.
    bool userUnlisted = false;
};
VazeGroupWriters vazeGroupWriters(gid_t gid, uid_t uid, const VazeAccountDirectory& directory);

// The same against the system's directory, read once per run for the running user (again only when the
// effective user changes). Waits for a lookup begun with vazeAccountLookupTask(); without one, reads the
// directory in the calling thread.
VazeGroupWriters vazeGroupWritersOf(gid_t gid);

// Readies the once-per-run lookup and answers the work that reads the directory, for the caller to run on
// a worker; calls of vazeGroupWritersOf() wait for it instead of reading themselves.
std::function<void()> vazeAccountLookupTask();

// Answers every later lookup from `directory` instead of the system's (nothing: the system's again).
void vazeUseAccountDirectoryForTesting(std::optional<VazeAccountDirectory> directory);

} // namespace VevoZov
