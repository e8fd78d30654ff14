#include "suite/VazeSuiteCommandBus.h"

#include "platform/VazeApplicationSupport.h"
#include "suite/VazeSuiteBoundedReader.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <ctime>

#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov {
namespace {

// A claim older than this is abandoned even when its PID runs again (a reused PID).
constexpr time_t abandonedClaimSeconds = 600;
constexpr int startupDelayMs = 350;

QString commandFileName(VazeSuiteApp app) {
    return lowerCaseName(app) + QStringLiteral("-cmd.json");
}

// Removes whatever is at `path` without following it: a file, a link, a FIFO or an empty folder.
void removeEntry(const QByteArray& path) {
    if (::unlink(path.constData()) != 0 && (errno == EISDIR || errno == EPERM))
        ::rmdir(path.constData());
}

// The claim of one consume: ".vazeram-cmd.json.<pid>.<random>.claim". Hidden, so that no reader of the
// folder takes it for a command, and named by its process, so that a later consume can tell it abandoned.
QString claimPrefix(VazeSuiteApp app) {
    return QLatin1Char('.') + commandFileName(app) + QLatin1Char('.');
}
const QString claimSuffix = QStringLiteral(".claim");

bool processGone(pid_t pid) {
    return pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
}

// Removes the claims of consumers that died between their claim and its removal. A live consumer's claim is
// only touched once it is far older than any consume takes.
void removeAbandonedClaims(const QString& folder, VazeSuiteApp app) {
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return;
    const QString prefix = claimPrefix(app);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(claimSuffix))
            continue;
        const QStringView middle = QStringView(name).mid(prefix.size()).chopped(claimSuffix.size());
        bool isNumber = false;
        const qsizetype dot = middle.indexOf(QLatin1Char('.'));
        const long long pid = dot < 0 ? 0 : middle.left(dot).toLongLong(&isNumber);
        const QByteArray path = native + '/' + entry->d_name;
        struct stat info {};
        const bool old = ::lstat(path.constData(), &info) == 0 && now - info.st_ctime > abandonedClaimSeconds;
        if (!isNumber || processGone(static_cast<pid_t>(pid)) || old)
            removeEntry(path);
    }
    ::closedir(dir);
}

std::optional<VazeSuiteCommandEnvelope> accept(const std::optional<QByteArray>& data, VazeSuiteApp app,
                                               const QDateTime& now, double maxAgeSeconds) {
    if (!data)
        return std::nullopt;
    auto envelope = VazeSuiteCommandEnvelope::fromJSON(*data);
    if (!envelope || envelope->targetApp != app || !now.isValid())
        return std::nullopt;
    // Symmetric: a stamp ahead of `now` (another clock, whole-second rounding) passes within the same limit.
    const double age =
        std::fabs(static_cast<double>(now.toMSecsSinceEpoch() - envelope->timestamp.toMSecsSinceEpoch())) /
        1000.0;
    if (!(age <= maxAgeSeconds))
        return std::nullopt;
    return envelope;
}

} // namespace

VazeSuiteCommandBus& VazeSuiteCommandBus::shared() {
    static VazeSuiteCommandBus bus;
    return bus;
}

VazeSuiteCommandBus::VazeSuiteCommandBus(std::optional<QString> baseDirectory,
                                         std::optional<QDBusConnection> connection, QObject* parent)
    : QObject(parent), baseDirectory_(std::move(baseDirectory)), connection_(std::move(connection)) {}

VazeSuiteCommandBus::~VazeSuiteCommandBus() = default;

QString VazeSuiteCommandBus::notificationName(VazeSuiteApp app) {
    return QLatin1String(signalInterface) + QLatin1Char('.') + signalMember(app);
}

QString VazeSuiteCommandBus::signalMember(VazeSuiteApp app) {
    return lowerCaseName(app);
}

QString VazeSuiteCommandBus::commandsDirectory() const {
    if (baseDirectory_)
        return QDir::cleanPath(*baseDirectory_ + QStringLiteral("/Commands"));
    return vazeMakerSupportDirectory() + QStringLiteral("/SuiteTelemetry/Commands");
}

QString VazeSuiteCommandBus::commandFilePath(VazeSuiteApp app) const {
    return commandsDirectory() + QLatin1Char('/') + commandFileName(app);
}

QDBusConnection VazeSuiteCommandBus::connection() const {
    return connection_ ? *connection_ : QDBusConnection::sessionBus();
}

bool VazeSuiteCommandBus::enqueue(const VazeSuiteCommandEnvelope& envelope) const {
    const QByteArray json = envelope.toJSON();
    // An envelope too big to read back leaves not even the folder behind.
    return json.size() <= vazeSuiteFileLimit && vazeSuitePreparePrivateFolder(commandsDirectory()) &&
           vazeSuiteWritePrivateFile(commandFilePath(envelope.targetApp), json);
}

bool VazeSuiteCommandBus::send(VazeSuiteCommandKind kind, VazeSuiteApp from, VazeSuiteApp to,
                               std::optional<std::int32_t> targetPID, std::optional<QString> targetName,
                               std::optional<QString> payload, bool launchIfNeeded, bool bringToFront) const {
    return sendReportingResult(kind, from, to, targetPID, std::move(targetName), std::move(payload),
                               launchIfNeeded, bringToFront) == VazeSuiteSendResult::handedOver;
}

VazeSuiteSendResult VazeSuiteCommandBus::sendReportingResult(VazeSuiteCommandKind kind, VazeSuiteApp from,
                                                             VazeSuiteApp to,
                                                             std::optional<std::int32_t> targetPID,
                                                             std::optional<QString> targetName,
                                                             std::optional<QString> payload,
                                                             bool launchIfNeeded, bool bringToFront) const {
    // 0 and 1 are the kernel's and init's; negative values name process groups.
    if (targetPID && *targetPID < 2)
        return VazeSuiteSendResult::invalidTargetPID;
    const QDBusConnection bus = connection();
    const bool running = isRunning(to, bus);
    if (!running && !launchIfNeeded)
        return VazeSuiteSendResult::notRunning;
    if (!running && !isInstalled(to))
        return VazeSuiteSendResult::notInstalled;
    const VazeSuiteCommandEnvelope envelope{
        .id = QUuid::createUuid(),
        .timestamp = QDateTime::currentDateTimeUtc(),
        .sourceApp = from,
        .targetApp = to,
        .kind = kind,
        .targetPID = targetPID,
        .targetName = std::move(targetName),
        .payload = std::move(payload),
    };
    if (!enqueue(envelope))
        return VazeSuiteSendResult::writeFailed;
    if (running) {
        const QDBusMessage wake = QDBusMessage::createSignal(
            QLatin1String(signalPath), QLatin1String(signalInterface), signalMember(to));
        if (!bus.send(wake))
            return VazeSuiteSendResult::wakeFailed;
        if (bringToFront)
            launch(to, bus);
        return VazeSuiteSendResult::handedOver;
    }
    // Not running: the started application collects the file when it listens. The registry's start runs the
    // installed entry, which comes up in front whatever `bringToFront` says.
    if (!isInstalled(to))
        return VazeSuiteSendResult::notInstalled;
    return launch(to, bus) ? VazeSuiteSendResult::handedOver : VazeSuiteSendResult::launchFailed;
}

std::optional<VazeSuiteCommandEnvelope>
VazeSuiteCommandBus::peekPendingCommand(VazeSuiteApp app, const QDateTime& now, double maxAgeSeconds) const {
    return accept(vazeSuiteReadBounded(commandFilePath(app)), app, now, maxAgeSeconds);
}

std::optional<VazeSuiteCommandEnvelope>
VazeSuiteCommandBus::consumePendingCommand(VazeSuiteApp app, const QDateTime& now,
                                           double maxAgeSeconds) const {
    const QString folder = commandsDirectory();
    removeAbandonedClaims(folder, app);
    // Renaming claims the file: of two consumers only one rename succeeds, and a command written after it
    // lands in a new file that this consume never sees, so nothing is deleted unread.
    // A folder at the command's path is no command and not ours to move.
    const QByteArray command = QFile::encodeName(commandFilePath(app));
    if (struct stat info{}; ::lstat(command.constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    const QByteArray claim = QFile::encodeName(
        folder + QLatin1Char('/') + claimPrefix(app) + QString::number(::getpid()) + QLatin1Char('.') +
        QString::number(QRandomGenerator::global()->generate64(), 36) + claimSuffix);
    if (::rename(command.constData(), claim.constData()) != 0)
        return std::nullopt;
    // Whatever the claim holds, it goes: a link itself, never its target.
    const auto data = vazeSuiteReadBounded(QFile::decodeName(claim));
    removeEntry(claim);
    return accept(data, app, now, maxAgeSeconds);
}

std::unique_ptr<VazeSuiteCommandListener> VazeSuiteCommandBus::startListening(VazeSuiteApp app,
                                                                              Handler handler) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
    return std::unique_ptr<VazeSuiteCommandListener>(
        new VazeSuiteCommandListener(this, app, std::move(handler), connection()));
}

VazeSuiteCommandListener::VazeSuiteCommandListener(VazeSuiteCommandBus* bus, VazeSuiteApp app,
                                                   VazeSuiteCommandBus::Handler handler,
                                                   QDBusConnection connection)
    : bus_(bus), app_(app), handler_(std::move(handler)), connection_(std::move(connection)) {
    // From any sender: the signal carries nothing, it only says "read your file", and the file is checked.
    subscribed_ = connection_.connect(QString(), QLatin1String(VazeSuiteCommandBus::signalPath),
                                      QLatin1String(VazeSuiteCommandBus::signalInterface),
                                      VazeSuiteCommandBus::signalMember(app_), this, SLOT(deliver()));
    startup_.setSingleShot(true);
    connect(&startup_, &QTimer::timeout, this, &VazeSuiteCommandListener::deliver);
    startup_.start(startupDelayMs);
}

VazeSuiteCommandListener::~VazeSuiteCommandListener() {
    if (subscribed_)
        connection_.disconnect(QString(), QLatin1String(VazeSuiteCommandBus::signalPath),
                               QLatin1String(VazeSuiteCommandBus::signalInterface),
                               VazeSuiteCommandBus::signalMember(app_), this, SLOT(deliver()));
}

void VazeSuiteCommandListener::deliver() {
    if (!bus_)
        return;
    const auto envelope = bus_->consumePendingCommand(app_, QDateTime::currentDateTimeUtc(),
                                                      VazeSuiteCommandBus::listenMaxAgeSeconds);
    // A copy: the handler may drop this listener.
    if (envelope && handler_) {
        const auto handler = handler_;
        handler(*envelope);
    }
}

} // namespace VevoZov
