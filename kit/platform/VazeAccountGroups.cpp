#include "platform/VazeAccountGroups.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace VevoZov {

namespace {

VazeAccountDirectory readSystemDirectory() {
    VazeAccountDirectory directory;
    // The enumeration's position is the process's own: one reader at a time (the lookup's mutex and the
    // single worker that reads both implementations' directories see to it).
    ::setpwent();
    while (const passwd* account = ::getpwent())
        directory.accounts.append(
            {QString::fromLocal8Bit(account->pw_name), account->pw_uid, account->pw_gid});
    ::endpwent();
    ::setgrent();
    while (const group* entry = ::getgrent()) {
        VazeGroup read{QString::fromLocal8Bit(entry->gr_name), entry->gr_gid, {}};
        for (char** member = entry->gr_mem; member && *member; ++member)
            read.members.append(QString::fromLocal8Bit(*member));
        directory.groups.append(std::move(read));
    }
    ::endgrent();
    return directory;
}

// The directory the lookups answer from, for the user it was read for. A test's reader stands in for the
// system's; setting one begins a new generation, which a read begun before does not overwrite.
struct Lookup {
    std::mutex mutex;
    std::optional<uid_t> forUser;
    std::shared_future<VazeAccountDirectory> directory;
    std::function<VazeAccountDirectory()> reader;
    std::uint64_t generation = 0;
};

Lookup& lookup() {
    static Lookup shared;
    return shared;
}

VazeAccountDirectory readDirectory(const std::function<VazeAccountDirectory()>& reader) {
    return reader ? reader() : readSystemDirectory();
}

} // namespace

VazeGroupWriters vazeGroupWriters(gid_t gid, uid_t uid, const VazeAccountDirectory& directory) {
    VazeGroupWriters writers{false, QString::number(gid), {}};
    const VazeAccount* me = nullptr;
    for (const VazeAccount& account : directory.accounts)
        if (account.uid == uid && !me)
            me = &account;
    writers.userUnlisted = !me;
    for (const VazeAccount& account : directory.accounts)
        if (account.gid == gid && account.uid != uid && !writers.others.contains(account.name))
            writers.others.append(account.name);
    // Several entries may carry the same gid; whoever any of them lists holds the group at login.
    bool known = false;
    bool listed = false;
    for (const VazeGroup& entry : directory.groups) {
        if (entry.gid != gid)
            continue;
        if (!known)
            writers.group = entry.name;
        known = true;
        for (const QString& member : entry.members) {
            if (me && member == me->name)
                listed = true;
            else if (!writers.others.contains(member))
                writers.others.append(member);
        }
    }
    writers.privateToUser = me && known && writers.others.isEmpty() && (me->gid == gid || listed);
    return writers;
}

VazeGroupWriters vazeGroupWritersOf(gid_t gid) {
    const uid_t uid = ::geteuid();
    std::shared_future<VazeAccountDirectory> directory;
    {
        Lookup& state = lookup();
        const std::lock_guard lock(state.mutex);
        if (!state.directory.valid() || state.forUser != uid) {
            state.forUser = uid;
            state.directory = std::async(std::launch::deferred, [reader = state.reader] {
                                  return readDirectory(reader);
                              }).share();
        }
        directory = state.directory;
    }
    return vazeGroupWriters(gid, uid, directory.get());
}

std::function<void()> vazeAccountLookupTask() {
    const uid_t uid = ::geteuid();
    auto promise = std::make_shared<std::promise<VazeAccountDirectory>>();
    std::shared_future<VazeAccountDirectory> next = promise->get_future().share();
    std::function<VazeAccountDirectory()> reader;
    std::uint64_t generation = 0;
    {
        Lookup& state = lookup();
        const std::lock_guard lock(state.mutex);
        reader = state.reader;
        generation = state.generation;
        // A directory already read for this user answers until the new one is in: no lookup waits on a
        // read again. Without one, the lookups wait for this read.
        const bool read = state.directory.valid() && state.forUser == uid &&
                          state.directory.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!read) {
            state.forUser = uid;
            state.directory = next;
        }
    }
    return [promise, next, reader, generation, uid] {
        try {
            promise->set_value(readDirectory(reader));
        } catch (...) {
            promise->set_value({});
        }
        Lookup& state = lookup();
        const std::lock_guard lock(state.mutex);
        if (state.generation == generation && state.forUser == uid)
            state.directory = next;
    };
}

void vazeUseAccountReaderForTesting(std::function<VazeAccountDirectory()> reader) {
    Lookup& state = lookup();
    const std::lock_guard lock(state.mutex);
    state.reader = std::move(reader);
    state.directory = {};
    ++state.generation;
}

void vazeUseAccountDirectoryForTesting(std::optional<VazeAccountDirectory> directory) {
    vazeUseAccountReaderForTesting(
        directory ? std::function<VazeAccountDirectory()>([directory] { return *directory; })
                  : std::function<VazeAccountDirectory()>());
}

} // namespace VevoZov
