/*
 * Maps each suite application to its names through a table built from the same macro list as the
 * enum. Every derived name starts from the raw value. The installed desktop entry is searched for
 * across the XDG application folders. Running is judged first by session-bus name, then through
 * /proc. launch either activates a running application over the bus or starts the entry's Exec
 * line.
 */
#include "suite/VazeSuiteApp.h"

#include "platform/VazeDesktopEntry.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QVariantMap>

#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov {
namespace {

struct AppInfo {
    const char16_t* raw;
    const char* symbol;
};

// Rows are expanded from VAZE_SUITE_APPS in the same order as the enum's cases, which is what lets
// info index the table by the enum's underlying value.
constexpr AppInfo appTable[] = {
#define VAZE_SUITE_APP_INFO(name, raw, symbol) {u"" raw, symbol},
    VAZE_SUITE_APPS(VAZE_SUITE_APP_INFO)
#undef VAZE_SUITE_APP_INFO
};

// Precondition: app is one of the enum's cases, since its value is used directly as the row index.
const AppInfo& info(VazeSuiteApp app) {
    return appTable[static_cast<std::size_t>(app)];
}

QStringList applicationFolders() {
    QStringList folders;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative or unset XDG_DATA_HOME is ignored in favour of ~/.local/share.
    folders << (QDir::isAbsolutePath(dataHome) ? dataHome
                                               : QDir::homePath() + QStringLiteral("/.local/share"));
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // For example, "/usr/share/" becomes "/usr/share//applications" below, and cleanPath reduces
    // it to "/usr/share/applications".
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share/:/usr/share/");
    // Empty and relative parts are dropped, so "::/opt/share:rel" yields only /opt/share.
    for (const QString& folder : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder + QStringLiteral("/applications"));
    return folders;
}

// The bus name of the running application, as the bus spells it.
std::optional<QString> busName(VazeSuiteApp app, const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface())
        return std::nullopt;
    const QString wanted = bundleIdentifier(app);
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return std::nullopt;
}

// A process of this user whose command name is the raw value; other users' processes never count.
bool runsAsProcess(VazeSuiteApp app) {
    const QString wanted = rawValue(app);
    const uid_t me = ::geteuid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        // Only numeric entries are processes; entries such as "self" are skipped.
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        struct stat owner {};
        // The owner of /proc/<pid> is compared with the effective user id; a process that exits
        // before this stat is skipped.
        if (::stat(QFile::encodeName(QStringLiteral("/proc/") + entry).constData(), &owner) != 0 ||
            owner.st_uid != me)
            continue;
        QFile comm(QStringLiteral("/proc/") + entry + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        // comm ends in a newline, hence the trim.
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString rawValue(VazeSuiteApp app) {
    return QString::fromUtf16(info(app).raw);
}

std::optional<VazeSuiteApp> vazeSuiteAppFromRawValue(QStringView raw) {
    for (const VazeSuiteApp app : allVazeSuiteApps)
        if (raw == QStringView(info(app).raw))
            return app;
    return std::nullopt;
}

QString lowerCaseName(VazeSuiteApp app) {
    return rawValue(app).toLower();
}

QString bundleIdentifier(VazeSuiteApp app) {
    return QStringLiteral("com.zivureror.") + lowerCaseName(app);
}

QString symbolName(VazeSuiteApp app) {
    return QString::fromLatin1(info(app).symbol);
}

std::optional<QString> installedURL(VazeSuiteApp app) {
    const QString file = bundleIdentifier(app) + QStringLiteral(".desktop");
    for (const QString& folder : applicationFolders()) {
        const QString path = folder + QLatin1Char('/') + file;
        // Folders are tried in order, so an entry under the data home shadows a system one.
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

bool isInstalled(VazeSuiteApp app) {
    return installedURL(app).has_value();
}

bool isRunning(VazeSuiteApp app, const QDBusConnection& bus) {
    return busName(app, bus).has_value() || runsAsProcess(app);
}

bool launch(VazeSuiteApp app, const QDBusConnection& bus) {
    if (const auto name = busName(app, bus)) {
        QDBusMessage activate = QDBusMessage::createMethodCall(
            *name, QStringLiteral("/com/zivureror/") + lowerCaseName(app),
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
        // Activate takes one dictionary argument of platform data; it is sent empty.
        activate << QVariantMap();
        // Not awaited: the application comes forward on its own time.
        return bus.send(activate);
    }
    const auto entry = installedURL(app);
    if (!entry)
        return false;
    // Only a regular file is read: a FIFO in its place must not block the GUI thread.
    QFile file(*entry);
    if (!QFileInfo(*entry).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // At most 1 << 20 = 1,048,576 bytes of the entry are read; no Exec key gives false.
    const auto exec = VazeDesktopEntry::value(file.read(1 << 20), u"Exec");
    if (!exec)
        return false;
    auto command = VazeDesktopEntry::splitExec(*exec);
    if (!command)
        return false;
    // The first word of the split Exec line is the program and the remaining words are its
    // arguments.
    const QString program = command->takeFirst();
    // The result is whether the detached start succeeded, not how the started program fares.
    return QProcess::startDetached(program, *command);
}

} // namespace VevoZov
