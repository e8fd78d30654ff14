#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VedeRirurCore {

// A descriptor closed when it goes.
class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int fd = -1) : fd_(fd) {}
    OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept;
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    ~OwnedDescriptor();
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Why the store could not use a path, as a code beside the English words of its log lines, so the studio can
// say it in the user's language without reading the words.
struct OwnedFault {
    enum class Kind {
        // A system call failed: `code` holds its errno.
        systemError,
        // Making a missing folder failed: `code`.
        cannotCreateFolder,
        notAFolder,
        isAFolder,
        notARegularFile,
        symbolicLink,
        linkToNothing,
        tooManyLinks,
        otherOwner,
        othersMayChange,
        // `limit` holds the bytes allowed.
        tooLarge,
        noSettingsRecord,
        // Moving an unusable file out of the way failed: `code`.
        cannotKeepAside,
        notALockFile,
        heldByAnotherProgram,
        colourNotFinite
    };
    Kind kind = Kind::systemError;
    int code = 0;
    std::uintmax_t limit = 0;
    bool operator==(const OwnedFault&) const = default;
};

inline constexpr std::array allOwnedFaultKinds{
    OwnedFault::Kind::systemError,
    OwnedFault::Kind::cannotCreateFolder,
    OwnedFault::Kind::notAFolder,
    OwnedFault::Kind::isAFolder,
    OwnedFault::Kind::notARegularFile,
    OwnedFault::Kind::symbolicLink,
    OwnedFault::Kind::linkToNothing,
    OwnedFault::Kind::tooManyLinks,
    OwnedFault::Kind::otherOwner,
    OwnedFault::Kind::othersMayChange,
    OwnedFault::Kind::tooLarge,
    OwnedFault::Kind::noSettingsRecord,
    OwnedFault::Kind::cannotKeepAside,
    OwnedFault::Kind::notALockFile,
    OwnedFault::Kind::heldByAnotherProgram,
    OwnedFault::Kind::colourNotFinite,
};
// Every kind in the order declared, without a gap; a kind added at the end goes here too.
static_assert([] {
    for (std::size_t i = 0; i < allOwnedFaultKinds.size(); ++i)
        if (static_cast<std::size_t>(allOwnedFaultKinds[i]) != i)
            return false;
    return true;
}());

// The fault in English, as the log says it: "is not a folder", "cannot be kept aside: Permission denied".
std::string ownedFaultText(const OwnedFault& fault);

// A path and why it could not be used.
struct OwnedFailure {
    // Empty where the fault is about no path.
    std::filesystem::path path;
    OwnedFault fault;
    // "<path>: <fault>", for logs.
    std::string text() const;
    bool operator==(const OwnedFailure&) const = default;
};

// The settings store's side of the rule of ownership (the kit keeps its own): a path is resolved one
// component at a time from its base folder, never following a link by name; every folder on the resolved
// path, the base included, belongs to this user or root and is writable by no one else: world-writable
// (sticky or not) is refused, and group-writable is refused unless the group is this user's own
// (PrivateGroups.h); a link, to a file or a folder, is followed wherever it points when the folders it leads
// through pass and it ends at something that exists; the file itself is a regular file of this user's. Run
// as root, this user is root. The store's own folders below the base, reached without a link, are
// tightened instead of refused (on reading as on writing); the base itself is never changed.
struct OwnedFolder {
    OwnedDescriptor fd;
    // Its real path, links resolved (for messages).
    std::filesystem::path resolved;
    // Whether a link was followed on the way.
    bool linked = false;
};

// Why the rule refused the way, for a message the user can act on (`failure` says it in English for logs).
struct OwnedRefusal {
    enum class Reason {
        // A folder others may write: every user (`everyone`), or the group `group` with `others` in it.
        othersMayChange,
        otherOwner,
        // Not a folder or regular file of the kind needed, a link to nothing, a system error: `fault`.
        unusable
    };
    Reason reason = Reason::unusable;
    std::filesystem::path path;
    bool everyone = false;
    std::string group;
    std::vector<std::string> others;
    OwnedFault fault;
    // Who shares `group` cannot be told: the user's own account is not in the system's account listing.
    bool userUnlisted = false;
};

// Opens `folder`, which lies in `base`. With `create`, missing folders the path names (never those a link
// names) are made 0700 and the folder itself loses group and other permissions. Nothing (and `failure`, and
// `refusal` when given) when the rule refuses the way.
std::optional<OwnedFolder> openOwnedFolder(const std::filesystem::path& base,
                                           const std::filesystem::path& folder, bool create,
                                           OwnedFailure& failure, OwnedRefusal* refusal = nullptr);

// The entry that holds the file's bytes: its folder opened and its name there. A link in the file's place
// is followed by the rule (`linked`); the entry it ends at exists. An absent file is an entry too. Every
// failure is a refusal of the way: `refusal`, when given, says why.
struct OwnedEntry {
    OwnedFolder folder;
    std::string name;
    bool linked = false;
};
std::optional<OwnedEntry> locateOwnedFile(const std::filesystem::path& base,
                                          const std::filesystem::path& file, bool createFolders,
                                          OwnedFailure& failure, OwnedRefusal* refusal = nullptr);

// Opens an existing file by the rule for reading, without waiting on a FIFO or a device: only a regular
// file of this user's. -1 (and `failure`) for anything else; an absent file says so in `failure` too.
OwnedDescriptor openOwnedFile(const std::filesystem::path& base, const std::filesystem::path& file,
                              OwnedFailure& failure);

// Opens `name` in an opened folder without following a link or waiting on a FIFO, keeping only a regular
// file of this user's; a missing file is an invalid descriptor with `failure` the system's ENOENT.
OwnedDescriptor openOwnedEntry(int folder, const std::string& name, const std::filesystem::path& shown,
                               int flags, OwnedFailure& failure);

std::string ownedErrorText(int code);

} // namespace VedeRirurCore
