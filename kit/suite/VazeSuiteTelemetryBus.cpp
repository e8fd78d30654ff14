/*
 * Shares live status between the suite's apps through one JSON file per app in a private folder,
 * plus D-Bus signals on a fixed path and interface. Publishers write their file first and then,
 * when asked, emit a telemetryUpdated signal that carries no data. Readers reload the file through
 * a bounded reader, parse it, and drop records that are not fresh for the given time and age. Live
 * tiles are kept one file per app in a LiveTiles subfolder and are read back together in ranked
 * order. Observers subscribe to a signal on the main thread and stay subscribed for as long as
 * they are held. A separate geometry helper decides whether a dragged frame drops onto one of two
 * dock frames.
 */
#include "suite/VazeSuiteTelemetryBus.h"

#include "platform/VazeApplicationSupport.h"
#include "suite/VazeSuiteBoundedReader.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

#include <unistd.h>

namespace VevoZov {
namespace {

// A rectangle in plain doubles, so negative sizes can be normalised and the overlap computed
// without rounding.
struct Frame {
    double left;
    double top;
    double width;
    double height;
};

// Origin at the smaller corner, sizes non-negative.
Frame standardised(const QRectF& rect) {
    // Example: x 10, y 10, width −4, height 6 becomes left 6, width 4, while top and height stay
    // as they are.
    Frame frame{rect.x(), rect.y(), rect.width(), rect.height()};
    if (frame.width < 0) {
        frame.left += frame.width;
        frame.width = -frame.width;
    }
    if (frame.height < 0) {
        frame.top += frame.height;
        frame.height = -frame.height;
    }
    return frame;
}

// A drop is taken when the dragged frame's centre lies inside the target, or else when the overlap
// covers at least 22% of the dragged area.
bool takesDrop(const Frame& dragged, const Frame& target) {
    // NaN sizes fail these too.
    if (!(dragged.width > 1 && dragged.height > 1 && target.width > 1 && target.height > 1))
        return false;
    // The inside test is half-open, so a centre exactly on the target's right or bottom edge does
    // not count as inside.
    const double centreX = dragged.left + dragged.width / 2;
    const double centreY = dragged.top + dragged.height / 2;
    if (centreX >= target.left && centreX < target.left + target.width && centreY >= target.top &&
        centreY < target.top + target.height)
        return true;
    // Either extent is zero or negative when the frames are apart on that axis.
    const double overlapWidth = std::min(dragged.left + dragged.width, target.left + target.width) -
                                std::max(dragged.left, target.left);
    const double overlapHeight = std::min(dragged.top + dragged.height, target.top + target.height) -
                                 std::max(dragged.top, target.top);
    // Frames that only share an edge have no overlap.
    if (!(overlapWidth > 0 && overlapHeight > 0))
        return false;
    // Example: dragged 100×100 at (0,0) against a 100×100 target at x 80 has its centre at 50,
    // outside; the overlap is 20×100, a ratio of 0.2, so the drop is refused. With the target at x
    // 70 the ratio is 0.3 and the drop is taken.
    return overlapWidth * overlapHeight / (dragged.width * dragged.height) >= 0.22;
}

} // namespace

// A function-local static is built once, on first use, with every default, and lives until the
// program exits.
VazeSuiteTelemetryBus& VazeSuiteTelemetryBus::shared() {
    static VazeSuiteTelemetryBus bus;
    return bus;
}

// Each empty optional means the default is looked up again at each use: the support folder, the
// session bus and the system's memory sources.
VazeSuiteTelemetryBus::VazeSuiteTelemetryBus(std::optional<QString> baseDirectory,
                                             std::optional<QDBusConnection> connection,
                                             std::optional<VazeVirtualMemorySources> sources)
    : baseDirectory_(std::move(baseDirectory)), connection_(std::move(connection)),
      sources_(std::move(sources)) {}

// A given folder is normalised with cleanPath; otherwise the folder sits under the maker support
// directory.
QString VazeSuiteTelemetryBus::baseDirectory() const {
    if (baseDirectory_)
        return QDir::cleanPath(*baseDirectory_);
    return vazeMakerSupportDirectory() + QStringLiteral("/SuiteTelemetry");
}

// Apps with no file name get nullopt, which turns writing, reading and clearing their status into
// no-ops.
std::optional<QString> VazeSuiteTelemetryBus::statusFileName(VazeSuiteApp app) {
    switch (app) {
    case VazeSuiteApp::vazeRAM:
        return QStringLiteral("vivivod-live.json");
    case VazeSuiteApp::vazePulse:
        return QStringLiteral("zorvpulse-live.json");
    case VazeSuiteApp::vazeKill:
        return QStringLiteral("zorvkill-live.json");
    case VazeSuiteApp::vazeMixer:
        return QStringLiteral("zorvmixer-live.json");
    case VazeSuiteApp::vazeMusic:
        return QStringLiteral("zorvmusic-live.json");
    case VazeSuiteApp::vazeFocus:
        return QStringLiteral("zorvfocus-live.json");
    case VazeSuiteApp::vazeTask:
        return QStringLiteral("zuzavezu-live.json");
    default:
        return std::nullopt;
    }
}

QDBusConnection VazeSuiteTelemetryBus::connection() const {
    return connection_ ? *connection_ : QDBusConnection::sessionBus();
}

// Fails, and leaves any existing file alone, when the record has no JSON, the app has no file, the
// folder cannot be prepared, or the write fails. The publishers ignore this result.
template <typename Record>
bool VazeSuiteTelemetryBus::writeStatus(VazeSuiteApp app, const Record& record) const {
    const auto json = record.toJSON();
    const auto name = statusFileName(app);
    // A record that cannot be written (a NaN figure) leaves the previous file.
    if (!json || !name)
        return false;
    const QString folder = baseDirectory();
    return vazeSuitePreparePrivateFolder(folder) &&
           vazeSuiteWritePrivateFile(folder + QLatin1Char('/') + *name, *json);
}

// A missing file name, an unreadable file, a record that does not parse, or a stale record all
// give nullopt, so callers cannot tell these cases apart.
template <typename Record>
std::optional<Record> VazeSuiteTelemetryBus::readStatus(VazeSuiteApp app, const QDateTime& now,
                                                        double maxAgeSeconds) const {
    const auto name = statusFileName(app);
    if (!name)
        return std::nullopt;
    const auto data = vazeSuiteReadBounded(baseDirectory() + QLatin1Char('/') + *name);
    if (!data)
        return std::nullopt;
    auto record = Record::fromJSON(*data);
    if (!record || !record->isFresh(now, maxAgeSeconds))
        return std::nullopt;
    return record;
}

// The signal carries no arguments. Receivers learn what changed by reading the files again.
void VazeSuiteTelemetryBus::postTelemetryUpdated() const {
    connection().send(QDBusMessage::createSignal(QLatin1String(signalPath), QLatin1String(signalInterface),
                                                 QLatin1String(telemetryUpdatedMember)));
}

void VazeSuiteTelemetryBus::publishRAMStatus(const VazeRAMLiveStatus& status, bool notifyPeers) const {
    // The file is written before the signal, so a peer that reacts reads the new data. The signal
    // is still sent if the write failed.
    writeStatus(VazeSuiteApp::vazeRAM, status);
    if (notifyPeers)
        postTelemetryUpdated();
}

void VazeSuiteTelemetryBus::publishMixerStatus(const VazeMixerLiveStatus& status, bool notifyPeers) const {
    writeStatus(VazeSuiteApp::vazeMixer, status);
    if (notifyPeers)
        postTelemetryUpdated();
}

void VazeSuiteTelemetryBus::publishMusicStatus(const VazeMusicLiveStatus& status, bool notifyPeers) const {
    writeStatus(VazeSuiteApp::vazeMusic, status);
    if (notifyPeers)
        postTelemetryUpdated();
}

void VazeSuiteTelemetryBus::publishFocusStatus(const VazeFocusLiveStatus& status, bool notifyPeers) const {
    writeStatus(VazeSuiteApp::vazeFocus, status);
    if (notifyPeers)
        postTelemetryUpdated();
}

void VazeSuiteTelemetryBus::publishTaskStatus(const VazeTaskLiveStatus& status, bool notifyPeers) const {
    writeStatus(VazeSuiteApp::vazeTask, status);
    if (notifyPeers)
        postTelemetryUpdated();
}

// The monitor's and the killer's publishers only write the file and never signal their peers.
void VazeSuiteTelemetryBus::publishPulseStatus(const VazePulseLiveStatus& status) const {
    writeStatus(VazeSuiteApp::vazePulse, status);
}

void VazeSuiteTelemetryBus::publishKillStatus(const VazeKillLiveStatus& status) const {
    writeStatus(VazeSuiteApp::vazeKill, status);
}

// Each reader pairs a record type with its app's file; the age rule is the caller's.
std::optional<VazeRAMLiveStatus> VazeSuiteTelemetryBus::readRAMStatus(const QDateTime& now,
                                                                      double maxAgeSeconds) const {
    return readStatus<VazeRAMLiveStatus>(VazeSuiteApp::vazeRAM, now, maxAgeSeconds);
}

std::optional<VazePulseLiveStatus> VazeSuiteTelemetryBus::readPulseStatus(const QDateTime& now,
                                                                          double maxAgeSeconds) const {
    return readStatus<VazePulseLiveStatus>(VazeSuiteApp::vazePulse, now, maxAgeSeconds);
}

std::optional<VazeKillLiveStatus> VazeSuiteTelemetryBus::readKillStatus(const QDateTime& now,
                                                                        double maxAgeSeconds) const {
    return readStatus<VazeKillLiveStatus>(VazeSuiteApp::vazeKill, now, maxAgeSeconds);
}

std::optional<VazeMixerLiveStatus> VazeSuiteTelemetryBus::readMixerStatus(const QDateTime& now,
                                                                          double maxAgeSeconds) const {
    return readStatus<VazeMixerLiveStatus>(VazeSuiteApp::vazeMixer, now, maxAgeSeconds);
}

std::optional<VazeMusicLiveStatus> VazeSuiteTelemetryBus::readMusicStatus(const QDateTime& now,
                                                                          double maxAgeSeconds) const {
    return readStatus<VazeMusicLiveStatus>(VazeSuiteApp::vazeMusic, now, maxAgeSeconds);
}

std::optional<VazeFocusLiveStatus> VazeSuiteTelemetryBus::readFocusStatus(const QDateTime& now,
                                                                          double maxAgeSeconds) const {
    return readStatus<VazeFocusLiveStatus>(VazeSuiteApp::vazeFocus, now, maxAgeSeconds);
}

std::optional<VazeTaskLiveStatus> VazeSuiteTelemetryBus::readTaskStatus(const QDateTime& now,
                                                                        double maxAgeSeconds) const {
    return readStatus<VazeTaskLiveStatus>(VazeSuiteApp::vazeTask, now, maxAgeSeconds);
}

// Errors from unlink are ignored, so clearing a status that was never written does nothing.
void VazeSuiteTelemetryBus::clearStatus(VazeSuiteApp app) const {
    if (const auto name = statusFileName(app))
        ::unlink(QFile::encodeName(baseDirectory() + QLatin1Char('/') + *name).constData());
}

QString VazeSuiteTelemetryBus::liveTilesDirectory() const {
    return baseDirectory() + QStringLiteral("/LiveTiles");
}

// For example, an app whose lowerCaseName is "x" gets the file "x.json".
QString VazeSuiteTelemetryBus::liveTileFileName(VazeSuiteApp app) {
    return lowerCaseName(app) + QStringLiteral(".json");
}

// The file name comes from tile.app, so each app has a single tile that each publish overwrites. A
// failed folder preparation or write is silent, but peers are still notified.
void VazeSuiteTelemetryBus::publishLiveTile(const VazeLiveActivityTile& tile, bool notifyPeers) const {
    const auto json = tile.toJSON();
    if (!json)
        return;
    const QString folder = liveTilesDirectory();
    if (vazeSuitePreparePrivateFolder(folder))
        vazeSuiteWritePrivateFile(folder + QLatin1Char('/') + liveTileFileName(tile.app), *json);
    if (notifyPeers)
        postTelemetryUpdated();
}

QList<VazeLiveActivityTile> VazeSuiteTelemetryBus::readLiveTiles(const QDateTime& now,
                                                                 double maxAgeSeconds) const {
    const QDir folder(liveTilesDirectory());
    // Hidden entries are left out by not asking for them; links and anything but this user's regular files
    // are refused by the bounded reader.
    const QStringList names = folder.entryList(QDir::Files, QDir::NoSort);
    std::vector<std::pair<QString, VazeLiveActivityTile>> kept;
    for (const QString& name : names) {
        // dot ≤ 0 rejects names with no dot and names that start with one. Example: "a.JSON"
        // passes the case-insensitive check, while "a.txt" is skipped.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0 || QStringView(name).mid(dot + 1).compare(u"json", Qt::CaseInsensitive) != 0)
            continue;
        const auto data = vazeSuiteReadBounded(folder.filePath(name));
        // Unreadable, unparseable and stale tiles are skipped without affecting the others.
        auto tile = data ? VazeLiveActivityTile::fromJSON(*data) : std::nullopt;
        if (tile && tile->isFresh(now, maxAgeSeconds))
            kept.emplace_back(name, std::move(*tile));
    }
    // The listing's order is the file system's: the name settles ties so every reader ranks alike.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        // Ranks higher priority first, then the newer timestamp, then the file name in ascending
        // order.
        if (a.second.priority != b.second.priority)
            return a.second.priority > b.second.priority;
        if (a.second.timestamp != b.second.timestamp)
            return a.second.timestamp > b.second.timestamp;
        return a.first < b.first;
    });
    QList<VazeLiveActivityTile> tiles;
    tiles.reserve(static_cast<qsizetype>(kept.size()));
    for (auto& entry : kept)
        tiles.append(std::move(entry.second));
    return tiles;
}

void VazeSuiteTelemetryBus::clearLiveTile(VazeSuiteApp app) const {
    ::unlink(QFile::encodeName(liveTilesDirectory() + QLatin1Char('/') + liveTileFileName(app)).constData());
}

// Merges the kernel's figures with a fresh enough memory-manager status, using its own age limit.
// The sparse-disk scan is passed as a callable rather than a result, so it runs only if and when
// the merge calls it. status outlives the call, so the pointer stays valid.
VazeVirtualMemorySummary VazeSuiteTelemetryBus::readVirtualMemorySummary(const QDateTime& now) const {
    const VazeVirtualMemorySources sources = sources_ ? *sources_ : VazeVirtualMemorySources::system();
    const VazeKernelMemory kernel = vazeReadKernelMemory(sources);
    const auto status = readRAMStatus(now, virtualMemoryStatusMaxAgeSeconds);
    return vazeMergeVirtualMemorySummary(kernel, status ? &*status : nullptr,
                                         [&sources] { return vazeScanSparseDisks(sources); });
}

std::unique_ptr<VazeSuiteTelemetryObserver>
VazeSuiteTelemetryBus::observeTelemetryUpdates(std::function<void()> handler) const {
    const QCoreApplication* application = QCoreApplication::instance();
    // Returns null without an application object, off the application's thread, or with an empty
    // handler. The caller keeps the subscription by holding the returned object.
    if (!application || QThread::currentThread() != application->thread() || !handler)
        return nullptr;
    return std::unique_ptr<VazeSuiteTelemetryObserver>(
        new VazeSuiteTelemetryObserver(connection(), QLatin1String(telemetryUpdatedMember),
                                       [handler = std::move(handler)](const QDBusMessage&) { handler(); }));
}

void VazeSuiteTelemetryBus::postFocusDockHoverTarget(const std::optional<QString>& target) const {
    QDBusMessage message = QDBusMessage::createSignal(
        QLatin1String(signalPath), QLatin1String(signalInterface), QLatin1String(focusDockHoverMember));
    // An absent target is sent as the text "none".
    message << target.value_or(QStringLiteral("none"));
    connection().send(message);
}

std::unique_ptr<VazeSuiteTelemetryObserver>
VazeSuiteTelemetryBus::observeFocusDockHover(std::function<void(std::optional<QString>)> handler) const {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread() || !handler)
        return nullptr;
    return std::unique_ptr<VazeSuiteTelemetryObserver>(new VazeSuiteTelemetryObserver(
        connection(), QLatin1String(focusDockHoverMember),
        [handler = std::move(handler)](const QDBusMessage& message) {
            const QList<QVariant> arguments = message.arguments();
            std::optional<QString> target;
            // Only a string first argument equal to "mini" or "studio" becomes a target. Anything
            // else, including "none" or a missing argument, reaches the handler as nullopt.
            if (!arguments.isEmpty() && arguments.first().metaType() == QMetaType::fromType<QString>()) {
                const QString text = arguments.first().toString();
                if (text == QLatin1String("mini") || text == QLatin1String("studio"))
                    target = text;
            }
            handler(target);
        }));
}

std::optional<QString> VazeSuiteTelemetryBus::detectDockDropTarget(const QRectF& draggedFrame,
                                                                   const std::optional<QRectF>& miniFrame,
                                                                   const std::optional<QRectF>& studioFrame) {
    // The mini frame is tested first, so it wins when both frames would take the drop.
    const Frame dragged = standardised(draggedFrame);
    if (miniFrame && takesDrop(dragged, standardised(*miniFrame)))
        return QStringLiteral("mini");
    if (studioFrame && takesDrop(dragged, standardised(*studioFrame)))
        return QStringLiteral("studio");
    return std::nullopt;
}

bool VazeSuiteTelemetryBus::isPIDAlive(std::int32_t pid) {
    return vazeSuiteIsPIDAlive(pid);
}

// subscribed_ records whether the connect succeeded, so the destructor disconnects only what was
// connected.
VazeSuiteTelemetryObserver::VazeSuiteTelemetryObserver(QDBusConnection connection, QString member,
                                                       std::function<void(const QDBusMessage&)> handler)
    : connection_(std::move(connection)), member_(std::move(member)), handler_(std::move(handler)) {
    // Any sender and any signature: the message itself is checked by the handler.
    subscribed_ = connection_.connect(QString(), QLatin1String(VazeSuiteTelemetryBus::signalPath),
                                      QLatin1String(VazeSuiteTelemetryBus::signalInterface), member_, this,
                                      SLOT(deliver(QDBusMessage)));
}

VazeSuiteTelemetryObserver::~VazeSuiteTelemetryObserver() {
    if (subscribed_)
        connection_.disconnect(QString(), QLatin1String(VazeSuiteTelemetryBus::signalPath),
                               QLatin1String(VazeSuiteTelemetryBus::signalInterface), member_, this,
                               SLOT(deliver(QDBusMessage)));
}

void VazeSuiteTelemetryObserver::deliver(const QDBusMessage& message) {
    // A copy: the handler may drop this observer.
    const auto handler = handler_;
    handler(message);
}

} // namespace VevoZov
