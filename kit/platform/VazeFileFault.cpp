/*
 * Turns a VazeFileFault into the English words of the log lines, and a VazeFileFailure into those
 * words after its quoted path.
 */
#include "platform/VazeFileFault.h"

#include "platform/VazeFileSystem.h"

namespace VevoZov {

QString vazeFileFaultText(const VazeFileFault& fault) {
    using Kind = VazeFileFault::Kind;
    // The errno text is looked up for every kind, but only systemError, cannotCreateFolder and
    // cannotKeepAside use it.
    const QString system = VazeFileSystem::errorText(fault.code);
    switch (fault.kind) {
    case Kind::systemError:
        return system;
    case Kind::cannotCreateFolder:
        return QStringLiteral("cannot create the folder: ") + system;
    case Kind::notAFolder:
        return QStringLiteral("is not a folder");
    case Kind::isAFolder:
        return QStringLiteral("is a folder, not a file");
    case Kind::notARegularFile:
        return QStringLiteral("is not a regular file");
    case Kind::symbolicLink:
        return QStringLiteral("is a symbolic link");
    case Kind::linkToNothing:
        return QStringLiteral("is a link to nothing");
    case Kind::tooManyLinks:
        return QStringLiteral("leads through too many links");
    case Kind::otherOwner:
        return QStringLiteral("belongs to another user");
    case Kind::othersMayChange:
        return QStringLiteral("may be changed by other users");
    case Kind::tooLarge:
        // With limit 1048576 this gives "is larger than the 1048576 bytes allowed".
        return QStringLiteral("is larger than the %1 bytes allowed").arg(fault.limit);
    case Kind::noSettingsRecord:
        return QStringLiteral("does not hold a settings record");
    case Kind::cannotKeepAside:
        return QStringLiteral("cannot be kept aside: ") + system;
    case Kind::notALockFile:
        return QStringLiteral("is not a lock file of yours");
    case Kind::heldByAnotherProgram:
        return QStringLiteral("is held by another program");
    case Kind::colourNotFinite:
        return QStringLiteral("a colour is not a finite number");
    case Kind::notWritten:
        return QStringLiteral("could not be written");
    case Kind::noName:
        return QStringLiteral("has no name");
    }
    // Reached only for a value outside the declared kinds, which then falls back to the errno
    // text.
    return system;
}

QString VazeFileFailure::text() const {
    const QString words = vazeFileFaultText(fault);
    // Path "a.txt" with notAFolder gives "\"a.txt\": is not a folder"; an empty path gives the
    // words alone.
    return path.isEmpty() ? words : QStringLiteral("\"%1\": %2").arg(path, words);
}

} // namespace VevoZov
