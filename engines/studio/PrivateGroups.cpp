#include "studio/PrivateGroups.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace VedeRirurCore {
namespace {

AccountDirectory readSystemDirectory() {
    AccountDirectory directory;
    // The enumeration's position is the process's own: one reader at a time (the lookup's mutex and the
    // single worker that reads both implementations' directories see to it).
    ::setpwent();
    while (const passwd* account = ::getpwent())
        directory.accounts.push_back({account->pw_name, account->pw_uid, account->pw_gid});
    ::endpwent();
    ::setgrent();
    while (const group* entry = ::getgrent()) {
        GroupEntry read{entry->gr_name, entry->gr_gid, {}};
        for (char** member = entry->gr_mem; member && *member; ++member)
            read.members.emplace_back(*member);
        directory.groups.push_back(std::move(read));
    }
    ::endgrent();
    return directory;
}

// The directory the lookups answer from, for the user it was read for. A test's reader stands in for the
// system's; setting one begins a new generation, which a read begun before does not overwrite.
struct Lookup {
    std::mutex mutex;
    std::optional<uid_t> forUser;
    std::shared_future<AccountDirectory> directory;
    std::function<AccountDirectory()> reader;
    std::uint64_t generation = 0;
};

Lookup& lookup() {
    static Lookup shared;
    return shared;
}

AccountDirectory readDirectory(const std::function<AccountDirectory()>& reader) {
    return reader ? reader() : readSystemDirectory();
}

} // namespace

GroupWriters groupWriters(gid_t gid, uid_t uid, const AccountDirectory& directory) {
    GroupWriters writers{false, std::to_string(gid), {}};
    const auto me = std::ranges::find(directory.accounts, uid, &AccountEntry::uid);
    writers.userUnlisted = me == directory.accounts.end();
    for (const AccountEntry& account : directory.accounts)
        if (account.gid == gid && account.uid != uid &&
            std::ranges::find(writers.others, account.name) == writers.others.end())
            writers.others.push_back(account.name);
    // Several entries may carry the same gid; whoever any of them lists holds the group at login.
    bool known = false;
    bool listedAlone = false;
    for (const GroupEntry& entry : directory.groups) {
        if (entry.gid != gid)
            continue;
        if (!known)
            writers.group = entry.name;
        known = true;
        for (const std::string& member : entry.members) {
            if (me != directory.accounts.end() && member == me->name)
                listedAlone = true;
            else if (std::ranges::find(writers.others, member) == writers.others.end())
                writers.others.push_back(member);
        }
    }
    writers.privateToUser =
        !writers.userUnlisted && known && writers.others.empty() && (me->gid == gid || listedAlone);
    return writers;
}

GroupWriters groupWritersOf(gid_t gid) {
    const uid_t uid = ::geteuid();
    std::shared_future<AccountDirectory> directory;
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
    return groupWriters(gid, uid, directory.get());
}

std::function<void()> accountLookupTask() {
    const uid_t uid = ::geteuid();
    auto promise = std::make_shared<std::promise<AccountDirectory>>();
    std::shared_future<AccountDirectory> next = promise->get_future().share();
    std::function<AccountDirectory()> reader;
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

void useAccountReaderForTesting(std::function<AccountDirectory()> reader) {
    Lookup& state = lookup();
    const std::lock_guard lock(state.mutex);
    state.reader = std::move(reader);
    state.directory = {};
    ++state.generation;
}

void useAccountDirectoryForTesting(std::optional<AccountDirectory> directory) {
    useAccountReaderForTesting(directory
                                   ? std::function<AccountDirectory()>([directory] { return *directory; })
                                   : std::function<AccountDirectory()>());
}

} // namespace VedeRirurCore
