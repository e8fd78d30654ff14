#include "foundation/VazeLaunchAtLogin.h"

#include "platform/VazeApplicationSupport.h"
#include "platform/VazeAtomicFile.h"
#include "platform/VazeDesktopEntry.h"
#include "platform/VazeOwnFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov::VazeLaunchAtLogin {

QString autostartEntryPath() {
    return vazeUserConfigDirectory() + "/autostart/" + desktopID + ".desktop";
}

QString executablePath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

std::optional<QByteArray> autostartEntry(const QString& executable) {
    if (!QFileInfo(executable).isAbsolute())
        return std::nullopt;
    const auto exec = VazeDesktopEntry::execValue(executable);
    if (!exec)
        return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VedeRirur\n"
           "Comment=Offline developer utilities\n"
           "Exec=" +
           exec->toUtf8() +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

namespace {

constexpr qsizetype entryFileLimit = qsizetype{1} << 20;

// The entry's text, read by the rule of ownership: a FIFO, a device or a link the rule refuses is read as no
// entry, with a log line.
std::optional<QByteArray> readEntry(const QString& path) {
    QString failure;
    auto text = vazeReadOwnFile(path, entryFileLimit, {}, &failure);
    const QFileInfo there(path);
    if (!text && (there.exists() || there.isSymLink()))
        vazeLogFileRefusal(QStringLiteral("Autostart entry refused: ") + failure);
    return text;
}

// The entry as the desktop finds it where the rule of ownership refuses its folder: the studio may not
// change it, yet the desktop still starts what it names. Read with every guard of the safe open but that
// rule: not through a link, without waiting on a FIFO, a regular file of at most the size allowed.
std::optional<QByteArray> readEntryAsTheDesktop(const QString& path) {
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    const VazeFileHandle handle(fd);
    struct stat info {};
    if (!handle || ::fstat(handle.fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return vazeReadOpenFile(handle.fd(), entryFileLimit, path, nullptr);
}

} // namespace

std::optional<VazeFileRefusal> refusal() {
    const QString path = autostartEntryPath();
    VazeFileRefusal refused;
    QString failure;
    if (vazeLocateOwnFile(path, false, true, &failure, {}, &refused))
        return std::nullopt;
    // A folder not made yet refuses nothing: the first tick makes it.
    const QFileInfo there(refused.path);
    if (refused.reason == VazeFileRefusal::Reason::unusable && !there.exists() && !there.isSymLink())
        return std::nullopt;
    return refused;
}

bool isEnabled() {
    const QString path = autostartEntryPath();
    const auto text = refusal() ? readEntryAsTheDesktop(path) : readEntry(path);
    if (!text || VazeDesktopEntry::value(*text, u"Hidden") == QLatin1String("true"))
        return false;
    const auto exec = VazeDesktopEntry::value(*text, u"Exec");
    const auto program = exec ? VazeDesktopEntry::execProgram(*exec) : std::nullopt;
    return program && *program == executablePath();
}

bool setEnabled(bool enabled) {
    const QString path = autostartEntryPath();
    if (!enabled) {
        // A link goes, never the file it points at.
        QFile::remove(path);
        const QFileInfo left(path);
        return !left.exists() && !left.isSymLink();
    }
    const auto entry = autostartEntry(executablePath());
    if (!entry)
        return false;
    // A link to an entry of ours (a dotfile manager's) is written through; any other link in the entry's
    // place is replaced itself, so another program's entry it points at stays as it is.
    const auto current = readEntry(path);
    const bool ours = current && VazeDesktopEntry::value(*current, u"Name") == QLatin1String("VedeRirur") &&
                      VazeDesktopEntry::value(*current, u"Exec");
    QString failure;
    // The autostart folder is shared with other programs: it is judged on the way, never tightened.
    if (vazeWriteFileAtomically(path, *entry, {.sync = true, .createDirectories = true, .replaceLink = !ours},
                                &failure))
        return true;
    vazeLogFileRefusal(failure);
    return false;
}

} // namespace VevoZov::VazeLaunchAtLogin
