#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

namespace VevoZov {

// Why a file or folder of the studio's cannot be used, as a code beside the English words of the log lines:
// the studio says it in the user's language from the code, never from the words. The kinds are those both
// file layers give (the kit's and the engines' settings store, which the studio turns into these).
struct VazeFileFault {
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
        colourNotFinite,
        // The writer failed without saying why (Qt's settings file).
        notWritten,
        noName
    };
    Kind kind = Kind::systemError;
    int code = 0;
    qint64 limit = 0;
    bool operator==(const VazeFileFault&) const = default;
};

inline constexpr std::array vazeFileFaultKinds{
    VazeFileFault::Kind::systemError,
    VazeFileFault::Kind::cannotCreateFolder,
    VazeFileFault::Kind::notAFolder,
    VazeFileFault::Kind::isAFolder,
    VazeFileFault::Kind::notARegularFile,
    VazeFileFault::Kind::symbolicLink,
    VazeFileFault::Kind::linkToNothing,
    VazeFileFault::Kind::tooManyLinks,
    VazeFileFault::Kind::otherOwner,
    VazeFileFault::Kind::othersMayChange,
    VazeFileFault::Kind::tooLarge,
    VazeFileFault::Kind::noSettingsRecord,
    VazeFileFault::Kind::cannotKeepAside,
    VazeFileFault::Kind::notALockFile,
    VazeFileFault::Kind::heldByAnotherProgram,
    VazeFileFault::Kind::colourNotFinite,
    VazeFileFault::Kind::notWritten,
    VazeFileFault::Kind::noName,
};
// Every kind in the order declared, without a gap; a kind added at the end goes here too.
static_assert([] {
    for (std::size_t i = 0; i < vazeFileFaultKinds.size(); ++i)
        if (static_cast<std::size_t>(vazeFileFaultKinds[i]) != i)
            return false;
    return true;
}());

// The fault in English, as the log says it: "is not a folder", "cannot be kept aside: Permission denied".
QString vazeFileFaultText(const VazeFileFault& fault);

// A path and why it could not be used.
struct VazeFileFailure {
    // Empty where the fault is about no path.
    QString path;
    VazeFileFault fault;
    // "\"<path>\": <fault>", for logs.
    QString text() const;
    bool operator==(const VazeFileFailure&) const = default;
};

} // namespace VevoZov
