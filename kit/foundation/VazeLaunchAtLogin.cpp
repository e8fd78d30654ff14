#include "foundation/VazeLaunchAtLogin.h"

#include "platform/VazeApplicationSupport.h"
#include "platform/VazeAtomicFile.h"
#include "platform/VazeDesktopEntry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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

bool isEnabled() {
    QFile file(autostartEntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(1 << 20);
    if (VazeDesktopEntry::value(text, u"Hidden") == QLatin1String("true"))
        return false;
    const auto exec = VazeDesktopEntry::value(text, u"Exec");
    const auto program = exec ? VazeDesktopEntry::execProgram(*exec) : std::nullopt;
    return program && *program == executablePath();
}

bool setEnabled(bool enabled) {
    const QString path = autostartEntryPath();
    if (!enabled) {
        QFile::remove(path);
        const QFileInfo left(path);
        return !left.exists() && !left.isSymLink();
    }
    const auto entry = autostartEntry(executablePath());
    return entry && vazeWriteFileAtomically(path, *entry, {.sync = true, .createDirectories = true});
}

} // namespace VevoZov::VazeLaunchAtLogin
