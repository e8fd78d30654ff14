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

// The same against the system's directory as last read for the running user (read again when the effective
// user changes). Waits for the first lookup begun with vazeAccountLookupTask(); without one, reads the
// directory in the calling thread.
VazeGroupWriters vazeGroupWritersOf(gid_t gid);

// Begins a lookup and answers the work that reads the directory, for the caller to run on a worker, one at
// a time (the system's enumeration is one per process). The first of a run makes vazeGroupWritersOf() wait
// for it; a later one (the groups may have changed) leaves it answering from the directory read before
// until this read is in.
std::function<void()> vazeAccountLookupTask();

// Reads through `reader` in place of the system's directory, as the system's is read (at the first lookup
// and at each lookup task); an empty function: the system's again. Either way the directory read before is
// forgotten.
void vazeUseAccountReaderForTesting(std::function<VazeAccountDirectory()> reader);
// The same with a directory that never changes (nothing: the system's again).
void vazeUseAccountDirectoryForTesting(std::optional<VazeAccountDirectory> directory);

} // namespace VevoZov
