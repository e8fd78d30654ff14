/*
 * Tests the live tiles of the telemetry bus. Each application's tile is kept as one JSON file in a
 * private LiveTiles folder under the test's telemetry base, and readLiveTiles returns the tiles
 * that are fresh, well formed and from a living sender, sorted. Most tests use a files-only bus
 * built on a connection with an empty name. The last test uses a bus on a private session bus,
 * with a signal monitor counting telemetryUpdated posts. The helpers build tiles with fixed text,
 * list the folder including hidden and system entries, and plant files the way a peer writes them.
 */
#include "PrivateSessionBus.h"
#include "SuiteTestSupport.h"

#include "suite/VazeSuiteBoundedReader.h"
#include "suite/VazeSuiteTelemetryBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// The current time cut to whole seconds in UTC. Each test uses it both as the tiles' timestamp and
// as the reader's clock, so a freshly published tile is zero seconds old.
QDateTime nowSeconds() {
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
}

// Only app, timestamp, sender and priority vary between tests. Both texts are the app's raw value,
// the metric is "1" and the progress is 0.5. The sender defaults to this process, so the reader
// finds it alive.
VazeLiveActivityTile tileOf(VazeSuiteApp app, std::int64_t priority, const QDateTime& timestamp,
                            std::int32_t pid = static_cast<std::int32_t>(::getpid())) {
    return VazeLiveActivityTile(app, timestamp, pid, rawValue(app), rawValue(app), QStringLiteral("1"),
                                std::nullopt, 0.5, std::nullopt, VazeLiveActivityTile::Tone::neutral,
                                priority);
}

QList<VazeSuiteApp> appsOf(const QList<VazeLiveActivityTile>& tiles) {
    QList<VazeSuiteApp> apps;
    for (const auto& tile : tiles)
        apps.append(tile.app);
    return apps;
}

class VazeSuiteLiveTilesTest : public VevoZovTest::SuiteEnvironment {
protected:
    QString base() const { return QString::fromStdString((path() / "telemetry").string()); }
    QString tiles() const { return base() + QStringLiteral("/LiveTiles"); }
    VazeSuiteTelemetryBus filesOnly() const {
        // A connection by an empty name is not connected, so this bus only reads and writes files
        // and posts nothing.
        return VazeSuiteTelemetryBus(base(), QDBusConnection(QString()));
    }
    QStringList files() const {
        // Sorted by name, so the list compares equal to a literal list in that order. Hidden and
        // system entries are included so a leftover temporary file or link would show up.
        return QDir(tiles()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }
    // A file in the tile folder the way a peer writes it (private, atomic).
    void plant(const QString& name, const QByteArray& bytes) const {
        // An ASSERT inside a void helper returns only from plant; the calling test carries on.
        ASSERT_TRUE(vazeSuitePreparePrivateFolder(tiles()));
        ASSERT_TRUE(vazeSuiteWritePrivateFile(tiles() + QLatin1Char('/') + name, bytes));
    }
};

} // namespace

TEST_F(VazeSuiteLiveTilesTest, OneFilePerApplicationReadBackFresh) {
    const VazeSuiteTelemetryBus bus = filesOnly();
    const QDateTime now = nowSeconds();
    // The second argument is the largest age in seconds a tile may have. A missing folder reads as
    // an empty list, not as an error.
    EXPECT_TRUE(bus.readLiveTiles(now, 60).isEmpty()) << "no folder yet";
    EXPECT_EQ(VazeSuiteTelemetryBus::liveTileFileName(VazeSuiteApp::vazeRAM), QStringLiteral("vazeram.json"));
    EXPECT_EQ(bus.liveTilesDirectory(), base() + QStringLiteral("/LiveTiles"));

    const VazeLiveActivityTile first = tileOf(VazeSuiteApp::vazeRAM, 1, now);
    // The second argument asks for a signal post; false posts nothing (see the last test).
    bus.publishLiveTile(first, false);
    VazeLiveActivityTile newer = first;
    newer.primaryMetric = QStringLiteral("2");
    // A second publish by the same application replaces its file, so the folder still holds a
    // single file and the read returns the newer metric.
    bus.publishLiveTile(newer, false);
    EXPECT_EQ(files(), QStringList{QStringLiteral("vazeram.json")});
    EXPECT_EQ(bus.readLiveTiles(now, 60), QList<VazeLiveActivityTile>{newer});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(tiles()).constData(), &info), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits. The
    // folder must be 0700 and the file 0600.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(tiles() + QStringLiteral("/vazeram.json")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A progress made infinite after construction: nothing written, the old file kept.
    VazeLiveActivityTile broken = newer;
    // The progress is set after the tile is built, so the tile's own construction does not stand
    // in the way; the publish refuses to write it.
    broken.progress = std::numeric_limits<double>::infinity();
    bus.publishLiveTile(broken, false);
    EXPECT_EQ(bus.readLiveTiles(now, 60), QList<VazeLiveActivityTile>{newer});

    // Clearing removes that application's file alone.
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeKill, 1, now), false);
    bus.clearLiveTile(VazeSuiteApp::vazeRAM);
    // Clearing an application that never published is a quiet no-op.
    bus.clearLiveTile(VazeSuiteApp::vazeNet);
    EXPECT_EQ(files(), QStringList{QStringLiteral("vazekill.json")});
}

TEST_F(VazeSuiteLiveTilesTest, SortedByPriorityThenTimeThenFileName) {
    const VazeSuiteTelemetryBus bus = filesOnly();
    const QDateTime now = nowSeconds();
    // Priorities 2, 5 and 5, the second older than the third; then two tiles equal in both keys.
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeNet, 2, now), false);
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeWake, 5, now.addSecs(-3)), false);
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeClean, 5, now.addSecs(-1)), false);
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeTorrent, 0, now), false);
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeBeam, 0, now), false);
    // Higher priority comes first, and a newer time breaks a tie (Clean at -1 s ahead of Wake at
    // -3 s). Beam and Torrent are equal in both keys, so the file name decides and Beam comes
    // before Torrent.
    EXPECT_EQ(appsOf(bus.readLiveTiles(now, 60)),
              (QList<VazeSuiteApp>{VazeSuiteApp::vazeClean, VazeSuiteApp::vazeWake, VazeSuiteApp::vazeNet,
                                   VazeSuiteApp::vazeBeam, VazeSuiteApp::vazeTorrent}));
}

TEST_F(VazeSuiteLiveTilesTest, SkipsWhatDoesNotCountAndDeletesNothing) {
    const VazeSuiteTelemetryBus bus = filesOnly();
    const QDateTime now = nowSeconds();
    const QByteArray good = *tileOf(VazeSuiteApp::vazeRAM, 1, now).toJSON();
    // The only tile expected back. Its extension is upper case, so the ".json" match ignores case.
    plant(QStringLiteral("vazeram.JSON"), good);
    // A hidden file is skipped, even with priority 9.
    plant(QStringLiteral(".vazekill.json"), *tileOf(VazeSuiteApp::vazeKill, 9, now).toJSON());
    // The name must end in ".json"; a further suffix does not count.
    plant(QStringLiteral("vazenet.json.txt"), *tileOf(VazeSuiteApp::vazeNet, 9, now).toJSON());
    // A name that is only "json", with no extension, does not count.
    plant(QStringLiteral("json"), *tileOf(VazeSuiteApp::vazeDB, 9, now).toJSON());
    // Truncated JSON is skipped.
    plant(QStringLiteral("vazepulse.json"), "{\"app\":\"VazePulse\"");
    // 120 seconds old, twice the 60-second window.
    plant(QStringLiteral("vazewake.json"), *tileOf(VazeSuiteApp::vazeWake, 9, now.addSecs(-120)).toJSON());
    // A sender that has exited.
    const pid_t ended = VedeRirurTest::endedProcessId();
    ASSERT_GT(ended, 0);
    plant(QStringLiteral("vazeclean.json"),
          *tileOf(VazeSuiteApp::vazeClean, 9, now, static_cast<std::int32_t>(ended)).toJSON());
    // A link to a good tile is not followed.
    ASSERT_EQ(::symlink(QFile::encodeName(tiles() + QStringLiteral("/vazeram.JSON")).constData(),
                        QFile::encodeName(tiles() + QStringLiteral("/vazetor.json")).constData()),
              0);
    const QStringList before = files();

    EXPECT_EQ(appsOf(bus.readLiveTiles(now, 60)), QList<VazeSuiteApp>{VazeSuiteApp::vazeRAM});
    // Reading only filters. It removes none of the stale, broken or foreign entries.
    EXPECT_EQ(files(), before);
}

TEST_F(VazeSuiteLiveTilesTest, PostsOnlyWhenAskedAndNeverForAnUnwritableTileOrAClear) {
    VedeRirurTest::PrivateSessionBus privateBus;
    ASSERT_TRUE(privateBus.isConnected());
    VevoZovTest::SuiteSignalMonitor monitor(privateBus.address(),
                                            QLatin1String(VazeSuiteTelemetryBus::signalInterface));
    const VazeSuiteTelemetryBus bus(base(), privateBus.connection());
    const QDateTime now = nowSeconds();
    // Counts the telemetryUpdated members in the monitor's output up to its marker. The expected
    // values go 0, 1, 1, 1, 2, so each call sees a running total.
    const auto updates = [&] {
        return monitor.outputUntilMarker(privateBus.connection())
            .count(QStringLiteral("member=telemetryUpdated"));
    };

    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeRAM, 1, now), false);
    EXPECT_EQ(updates(), 0);
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeRAM, 1, now), true);
    EXPECT_EQ(updates(), 1);
    VazeLiveActivityTile broken = tileOf(VazeSuiteApp::vazeRAM, 2, now);
    broken.progress = std::numeric_limits<double>::infinity();
    bus.publishLiveTile(broken, true);
    EXPECT_EQ(updates(), 1) << "an unwritable tile posts nothing";
    // value(0) yields a default tile on an empty list. Priority 1 shows the earlier tile is still
    // the one on disk.
    EXPECT_EQ(bus.readLiveTiles(now, 60).value(0).priority, 1);
    bus.clearLiveTile(VazeSuiteApp::vazeRAM);
    EXPECT_EQ(updates(), 1) << "clearing never posts";

    // A write that fails (a file where the folder belongs) is still announced when asked.
    ASSERT_TRUE(QFile::remove(tiles()) || QDir(tiles()).removeRecursively());
    // An empty file where the folder belongs makes the tile write fail.
    ASSERT_TRUE(QFile(tiles()).open(QIODevice::WriteOnly));
    bus.publishLiveTile(tileOf(VazeSuiteApp::vazeRAM, 3, now), true);
    // Unlike the infinite progress, which posts nothing, a failed write is still announced.
    EXPECT_EQ(updates(), 2);
    // The publish does not replace the file with a folder.
    EXPECT_TRUE(QFileInfo(tiles()).isFile());
}
