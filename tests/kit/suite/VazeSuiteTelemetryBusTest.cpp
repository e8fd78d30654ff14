/*
 * Tests the status records of the telemetry bus. The tests check the record file names under the
 * base folder and publish-and-read with a freshness window and a living sender. They also check
 * private file modes and the refusal of links, group-writable files and planted special files,
 * clearing, and the 18-second window of the memory summary. The rest covers the dock drop-target
 * geometry and the D-Bus signals. Most tests use a files-only bus. The planted-file test reruns a
 * child entry as an unprivileged user, and the signal tests derive a fixture that adds a private
 * session bus and a helper process.
 */
#include "../FakedAccountGroups.h"
#include "PrivateSessionBus.h"
#include "SuiteTestSupport.h"

#include "suite/VazeSuiteTelemetryBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A fixed memory status: 16 GB total, 8 GB used, "warning" pressure and one disk pool named
// "Fast". The sender defaults to this process so the reader finds it alive.
VazeRAMLiveStatus ramStatus(const QDateTime& timestamp,
                            std::int32_t pid = static_cast<std::int32_t>(::getpid())) {
    VazeRAMLiveStatus status;
    status.timestamp = timestamp;
    status.senderPID = pid;
    status.physicalTotalBytes = 16'000'000'000;
    status.physicalUsedBytes = 8'000'000'000;
    status.pressureLevel = QStringLiteral("warning");
    status.activeDiskPoolCount = 1;
    status.diskPoolVirtualBytes = 8'000'000'000;
    status.diskPoolNames = {QStringLiteral("Fast")};
    return status;
}

QDateTime nowSeconds() {
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
}

class VazeSuiteTelemetryBusTest : public VevoZovTest::SuiteEnvironment {
protected:
    QString base() const { return q(path() / "telemetry"); }
    // Files only: no session bus.
    VazeSuiteTelemetryBus filesOnly() const {
        return VazeSuiteTelemetryBus(base(), QDBusConnection(QString()));
    }
    QStringList files() const {
        return QDir(base()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
};

TEST_F(VazeSuiteTelemetryBusTest, FolderAndStatusFileNames) {
    // The default base lies under the test environment's data folder, in ZivurerOr/SuiteTelemetry.
    EXPECT_EQ(VazeSuiteTelemetryBus().baseDirectory(), q(path() / "data" / "ZivurerOr" / "SuiteTelemetry"));
    EXPECT_EQ(filesOnly().baseDirectory(), base());
    struct Name {
        VazeSuiteApp app;
        const char* file;
    };
    for (const Name& n : {Name{VazeSuiteApp::vazeRAM, "vivivod-live.json"},
                          Name{VazeSuiteApp::vazePulse, "zorvpulse-live.json"},
                          Name{VazeSuiteApp::vazeKill, "zorvkill-live.json"},
                          Name{VazeSuiteApp::vazeMixer, "zorvmixer-live.json"},
                          Name{VazeSuiteApp::vazeMusic, "zorvmusic-live.json"},
                          Name{VazeSuiteApp::vazeFocus, "zorvfocus-live.json"},
                          Name{VazeSuiteApp::vazeTask, "zuzavezu-live.json"}})
        EXPECT_EQ(VazeSuiteTelemetryBus::statusFileName(n.app), QString::fromLatin1(n.file));
    // VazeNet has no status record, so its name is empty.
    EXPECT_EQ(VazeSuiteTelemetryBus::statusFileName(VazeSuiteApp::vazeNet), std::nullopt);
}

TEST_F(VazeSuiteTelemetryBusTest, PublishReadAndFreshness) {
    const VazeSuiteTelemetryBus bus = filesOnly();
    const QDateTime now = nowSeconds();
    EXPECT_FALSE(bus.readRAMStatus(now, 60)) << "nothing published yet";
    // A read does not create the base folder; only a publish does.
    EXPECT_FALSE(QFileInfo::exists(base())) << "nothing is created before the first publish";

    // Ten seconds ahead of the reader's clock: within 10, not within 9.
    const VazeRAMLiveStatus ahead = ramStatus(now.addSecs(10));
    bus.publishRAMStatus(ahead, false);
    // The window is inclusive: a difference of exactly the window still counts.
    EXPECT_EQ(bus.readRAMStatus(now, 10), ahead);
    EXPECT_FALSE(bus.readRAMStatus(now, 9));

    // The private modes of the suite's files.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(base()).constData(), &info), 0);
    // The base folder must be 0700 and the record 0600; 07777 strips the file-type bits.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(base() + QStringLiteral("/vivivod-live.json")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A fresh record of a sender that has exited is refused.
    const pid_t ended = VedeRirurTest::endedProcessId();
    ASSERT_GT(ended, 0);
    bus.publishRAMStatus(ramStatus(now, static_cast<std::int32_t>(ended)), false);
    // The record is written, but the reader finds its sender is gone.
    EXPECT_FALSE(bus.readRAMStatus(now, 60));
    bus.publishRAMStatus(ramStatus(now, 0), false);
    EXPECT_FALSE(bus.readRAMStatus(now, 60)) << "a PID of 0 is nobody";

    // A record that cannot be written (NaN) leaves the previous file as it was.
    const VazeRAMLiveStatus kept = ramStatus(now);
    bus.publishRAMStatus(kept, false);
    VazeRAMLiveStatus broken = ramStatus(now.addSecs(1));
    // A NaN used percentage makes the record unwritable, so the file from the previous publish
    // stays.
    broken.usedPercent = std::nan("");
    bus.publishRAMStatus(broken, false);
    EXPECT_EQ(bus.readRAMStatus(now, 60), kept);

    // Each kind reads back through its own file.
    VazePulseLiveStatus pulse;
    pulse.timestamp = now;
    pulse.senderPID = static_cast<std::int32_t>(::getpid());
    // Pulse and kill publishes take no post flag.
    bus.publishPulseStatus(pulse);
    EXPECT_TRUE(bus.readPulseStatus(now, 5));
    // Nothing was published for VazeKill, so its read is empty even though the base folder holds
    // other records.
    EXPECT_FALSE(bus.readKillStatus(now, 5));
}

TEST_F(VazeSuiteTelemetryBusTest, HostileStatusFilesReadAsNothing) {
    const VazeSuiteTelemetryBus bus = filesOnly();
    const QDateTime now = nowSeconds();
    bus.publishRAMStatus(ramStatus(now), false);
    const QString file = base() + QStringLiteral("/vivivod-live.json");
    const QString elsewhere = q(path() / "elsewhere.json");
    // The valid record is moved aside and a link is put in its place, so the link's target would
    // read as valid if followed.
    ASSERT_TRUE(QFile::rename(file, elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, file));
    EXPECT_FALSE(bus.readRAMStatus(now, 60)) << "a planted link is not followed";
    // Publishing replaces the link, never writing through it.
    const QByteArray target = [&] {
        QFile f(elsewhere);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    bus.publishRAMStatus(ramStatus(now.addSecs(1)), false);
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), target);
    EXPECT_TRUE(bus.readRAMStatus(now, 60));

    // A file its group may write is refused where another user is in that group, and read where the group
    // is the user's own.
    ::chmod(QFile::encodeName(file).constData(), 0620);
    {
        const VevoZovTest::FakedGroups shared(VedeRirurTest::GroupLookup::sharedGroup);
        EXPECT_FALSE(bus.readRAMStatus(now, 60));
    }
    {
        const VevoZovTest::FakedGroups own(VedeRirurTest::GroupLookup::privateGroup);
        EXPECT_TRUE(bus.readRAMStatus(now, 60));
    }
}

// The record at the base given reads as nothing, and a publish at the time given reads back.
VEDERIRUR_TEST_CHILD(PlantedRecordReadsAsNothing) {
    // args holds the base folder and the reader's time in epoch seconds. Exit 1 means the planted
    // entry counted, 2 means the fresh publish did not read back, and 0 means both checks held.
    const VazeSuiteTelemetryBus bus(QString::fromStdString(args.at(0)), QDBusConnection(QString()));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(std::stoll(args.at(1)), QTimeZone::utc());
    if (bus.readRAMStatus(now, 60))
        return 1;
    bus.publishRAMStatus(ramStatus(now), false);
    return bus.readRAMStatus(now, 60) ? 0 : 2;
}

// Whatever is planted at a live record's path reads as nothing at once (no wait on a FIFO or device), the
// next publish replaces it, and nothing outside changes.
TEST_F(VazeSuiteTelemetryBusTest, PlantedFilesAtARecordPathReadAsNothing) {
    // The child needs a user without root's rights, which skip permission checks; without one the
    // test is skipped.
    const VedeRirurTest::UnprivilegedUser user;
    if (!user.available())
        GTEST_SKIP() << "no unprivileged user (\"nobody\") to drop root's rights to";
    const fs::path outside = path() / "outside.json";
    // A file outside the base holding "{}". Any write through a planted link or entry would change
    // it.
    std::ofstream(outside) << "{}";
    // The user gets the test folder so it can create and replace files there.
    user.give(path());
    const QDateTime now = nowSeconds();
    for (const auto& c : VedeRirurTest::plantCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty base folder so cases cannot affect each other.
        user.freshFolder(base().toStdString());
        const fs::path file = (base() + QStringLiteral("/vivivod-live.json")).toStdString();
        // A case that cannot be planted here is passed over.
        if (!VedeRirurTest::plant(c.plant, file, outside))
            continue;
        EXPECT_EQ(user.run("PlantedRecordReadsAsNothing",
                           {base().toStdString(), std::to_string(now.toSecsSinceEpoch())}),
                  0);
        EXPECT_EQ(VedeRirurTest::readFile(outside), "{}");
        // Besides the outside file staying as it was, no file named like it with ".absent" added
        // may appear.
        EXPECT_FALSE(fs::exists(outside.string() + ".absent"));
    }
}

TEST_F(VazeSuiteTelemetryBusTest, ClearRemovesOnlyTheApplicationsOwnFile) {
    const VazeSuiteTelemetryBus bus = filesOnly();
    const QDateTime now = nowSeconds();
    bus.publishRAMStatus(ramStatus(now), false);
    VazeKillLiveStatus kill;
    kill.timestamp = now;
    kill.senderPID = static_cast<std::int32_t>(::getpid());
    bus.publishKillStatus(kill);
    // A file written by hand under a name the bus itself never uses.
    std::ofstream(path() / "telemetry" / "vazenet-live.json") << "{}";
    const QStringList before = files();
    ASSERT_EQ(before.size(), 3);

    // VazeNet has no record name, so clearing it removes nothing, not even the file with a
    // matching-looking name.
    bus.clearStatus(VazeSuiteApp::vazeNet);
    EXPECT_EQ(files(), before);
    bus.clearStatus(VazeSuiteApp::vazeRAM);
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral("vazenet-live.json"), QStringLiteral("zorvkill-live.json")}));
    // A second clear of a missing file is not an error.
    bus.clearStatus(VazeSuiteApp::vazeRAM); // already gone: nothing happens
    EXPECT_TRUE(bus.readKillStatus(now, 5));
}

TEST_F(VazeSuiteTelemetryBusTest, SummaryUsesAStatusAtMostEighteenSecondsOld) {
    // A machine with no kernel files: the status decides.
    VazeVirtualMemorySources sources;
    // Both roots point at a folder that does not exist, so the kernel figures cannot supply
    // anything.
    sources.procRoot = q(path() / "none");
    sources.sysRoot = q(path() / "none");
    const VazeSuiteTelemetryBus bus(base(), QDBusConnection(QString()), sources);
    const QDateTime now = nowSeconds();
    EXPECT_FALSE(bus.readVirtualMemorySummary(now).isVazeRAMRunning);

    // Exactly 18 seconds old still counts, and the summary takes its numbers from the status.
    bus.publishRAMStatus(ramStatus(now.addSecs(-18)), false);
    const VazeVirtualMemorySummary fresh = bus.readVirtualMemorySummary(now);
    EXPECT_TRUE(fresh.isVazeRAMRunning);
    EXPECT_EQ(fresh.physicalTotalBytes, 16'000'000'000);
    EXPECT_EQ(fresh.pressureLevel, QStringLiteral("warning"));
    EXPECT_EQ(fresh.diskPoolNames, QStringList{QStringLiteral("Fast")});

    // At 19 seconds the status is ignored. The summary goes back to its defaults: no pools, no
    // names and "normal" pressure.
    bus.publishRAMStatus(ramStatus(now.addSecs(-19)), false);
    const VazeVirtualMemorySummary stale = bus.readVirtualMemorySummary(now);
    EXPECT_FALSE(stale.isVazeRAMRunning);
    EXPECT_EQ(stale.activeDiskPoolCount, 0);
    EXPECT_TRUE(stale.diskPoolNames.isEmpty());
    EXPECT_EQ(stale.pressureLevel, QStringLiteral("normal"));
}

TEST(VazeSuiteTelemetryDockTest, DropTarget) {
    const QRectF mini(0, 0, 100, 100);
    const QRectF studio(0, 0, 1000, 1000);
    struct Case {
        const char* name;
        QRectF dragged;
        std::optional<QRectF> mini;
        std::optional<QRectF> studio;
        std::optional<QString> target;
    };
    const std::optional<QString> none;
    const QString m = QStringLiteral("mini");
    const QString s = QStringLiteral("studio");
    // Overlap is measured against the dragged frame's area. For the tall frames it is tiny, e.g.
    // 10×100 out of 20×2020 is about 2.5 %, so the centre alone decides. A side of 1, a missing
    // frame or a NaN size gives no target.
    const Case cases[] = {
        {"centre in both: the mini panel first", {25, 25, 50, 50}, mini, studio, m},
        {"centre in the studio only", {400, 400, 50, 50}, mini, studio, s},
        {"no frames", {25, 25, 50, 50}, std::nullopt, std::nullopt, none},
        {"dragged width 1", {25, 25, 1, 50}, mini, studio, none},
        {"target height 1", {25, 25, 50, 50}, QRectF(0, 0, 100, 1), std::nullopt, none},
        // 100×100 dragged, 22×100 inside the mini panel: exactly 22 %.
        {"22 % overlap", {78, 0, 100, 100}, mini, std::nullopt, m},
        {"21.9 % overlap", {78.1, 0, 100, 100}, mini, std::nullopt, none},
        {"touching edges only", {100, 0, 100, 100}, mini, std::nullopt, none},
        // Tall frames whose overlap is far below 22 %: only the centre decides. Left and top edges are in,
        // right and bottom edges out.
        {"centre on the left edge", {-10, -1000, 20, 2020}, mini, std::nullopt, m},
        {"centre on the right edge", {90, -1000, 20, 2020}, mini, std::nullopt, none},
        {"centre on the bottom edge", {-1000, 90, 2020, 20}, mini, std::nullopt, none},
        {"negative size turned round", {75, 75, -50, -50}, mini, std::nullopt, m},
        {"negative target turned round", {25, 25, 50, 50}, QRectF(100, 100, -100, -100), std::nullopt, m},
        {"NaN size", {25, 25, std::nan(""), 50}, mini, studio, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VazeSuiteTelemetryBus::detectDockDropTarget(c.dragged, c.mini, c.studio), c.target);
    }
}

// ---- Signals on a private session bus ----

class VazeSuiteTelemetrySignalTest : public VazeSuiteTelemetryBusTest {
protected:
    void SetUp() override {
        VazeSuiteTelemetryBusTest::SetUp();
        ASSERT_TRUE(privateBus.isConnected());
    }
    VedeRirurTest::PrivateSessionBus privateBus;
};

TEST_F(VazeSuiteTelemetrySignalTest, AnotherProcessPublishesAndTheObserverReadsItFresh) {
    VevoZovTest::SuiteSignalMonitor monitor(privateBus.address(),
                                            QLatin1String(VazeSuiteTelemetryBus::signalInterface));
    const VazeSuiteTelemetryBus bus(base(), privateBus.connection());
    int updates = 0;
    bool offThread = false;
    std::optional<VazeRAMLiveStatus> seen;
    // Records whether the callback ran off the GUI thread, counts the calls and reads the record
    // at that moment.
    const auto observer = bus.observeTelemetryUpdates([&] {
        offThread |= QThread::currentThread() != qApp->thread();
        ++updates;
        seen = bus.readRAMStatus(QDateTime::currentDateTimeUtc(), 30);
    });
    ASSERT_TRUE(observer && observer->isSubscribed());

    QString ready;
    // The helper publishes a VazeRAM record into the same base and posts on the private bus. Its
    // first output line is "ready " followed by its PID.
    QProcess& helper =
        privateBus.startHelper(QStringLiteral(VEDERIRUR_SUITE_COMMAND_HELPER),
                               {QStringLiteral("publish"), QStringLiteral("VazeRAM"), QStringLiteral("--bus"),
                                privateBus.address(), QStringLiteral("--base"), base()},
                               &ready);
    ASSERT_TRUE(ready.startsWith(QStringLiteral("ready "))) << ready.toStdString();
    // Drops the six characters of "ready " and keeps the helper's PID.
    const std::int32_t helperPID = ready.mid(6).toInt();
    EXPECT_TRUE(QTest::qWaitFor([&] { return updates == 1; }, 10000)) << "one update";
    ASSERT_EQ(updates, 1);
    EXPECT_FALSE(offThread);
    ASSERT_TRUE(seen);
    // The record read in the callback came from the helper, so the file was complete when the
    // signal arrived.
    EXPECT_EQ(seen->senderPID, helperPID);
    EXPECT_EQ(seen->pressureLevel, QStringLiteral("warning"));
    EXPECT_TRUE(monitor.outputUntilMarker(privateBus.connection())
                    .contains(QStringLiteral("member=telemetryUpdated")));

    // Once the sender is gone and reaped its file no longer counts.
    helper.kill();
    // The helper is reaped, so its PID no longer names a living process and its record stops
    // counting.
    helper.waitForFinished();
    EXPECT_FALSE(bus.readRAMStatus(QDateTime::currentDateTimeUtc(), 30));

    // Only on the GUI thread.
    std::unique_ptr<VazeSuiteTelemetryObserver> fromWorker;
    // Observing from a worker thread is refused and returns null.
    std::thread([&] { fromWorker = bus.observeTelemetryUpdates([] {}); }).join();
    EXPECT_EQ(fromWorker, nullptr);
}

TEST_F(VazeSuiteTelemetrySignalTest, OnlyTheFivePublishersPostAndOnlyWhenAsked) {
    VevoZovTest::SuiteSignalMonitor monitor(privateBus.address(),
                                            QLatin1String(VazeSuiteTelemetryBus::signalInterface));
    const VazeSuiteTelemetryBus bus(base(), privateBus.connection());
    const QDateTime now = nowSeconds();
    const auto pid = static_cast<std::int32_t>(::getpid());
    VazePulseLiveStatus pulse;
    pulse.timestamp = now;
    pulse.senderPID = pid;
    VazeKillLiveStatus kill;
    kill.timestamp = now;
    kill.senderPID = pid;
    bus.publishPulseStatus(pulse);
    bus.publishKillStatus(kill);
    bus.publishRAMStatus(ramStatus(now), false);
    QString seen = monitor.outputUntilMarker(privateBus.connection());
    // None of the three publishes posted, because none was asked to; the RAM one was given false.
    EXPECT_FALSE(seen.contains(QStringLiteral("telemetryUpdated"))) << seen.toStdString();
    EXPECT_TRUE(bus.readKillStatus(now, 5)) << "written all the same";

    // A status that cannot be written keeps the old file, yet the peers are told.
    VazeRAMLiveStatus broken = ramStatus(now.addSecs(1));
    broken.usedPercent = std::numeric_limits<double>::infinity();
    // Asked to post, the bus posts once even though the infinite value kept the record from being
    // written.
    bus.publishRAMStatus(broken, true);
    seen = monitor.outputUntilMarker(privateBus.connection());
    EXPECT_EQ(seen.count(QStringLiteral("member=telemetryUpdated")), 1);
    // The record from before the failed publish is still what reads back.
    EXPECT_EQ(bus.readRAMStatus(now, 5), ramStatus(now));
}

TEST_F(VazeSuiteTelemetrySignalTest, DockHoverPassesOnlyTheTwoTargets) {
    const VazeSuiteTelemetryBus bus(base(), privateBus.connection());
    std::vector<std::optional<QString>> received;
    const auto observer =
        bus.observeFocusDockHover([&](std::optional<QString> target) { received.push_back(target); });
    ASSERT_TRUE(observer && observer->isSubscribed());
    bus.postFocusDockHoverTarget(QStringLiteral("studio"));
    // The match is exact: "Studio" with a capital letter arrives as no target.
    bus.postFocusDockHoverTarget(QStringLiteral("Studio"));
    bus.postFocusDockHoverTarget(std::nullopt);
    bus.postFocusDockHoverTarget(QStringLiteral("mini"));
    // Another program's signal without a text, or with a number.
    privateBus.connection().send(
        QDBusMessage::createSignal(QLatin1String(VazeSuiteTelemetryBus::signalPath),
                                   QLatin1String(VazeSuiteTelemetryBus::signalInterface),
                                   QLatin1String(VazeSuiteTelemetryBus::focusDockHoverMember)));
    QDBusMessage number =
        QDBusMessage::createSignal(QLatin1String(VazeSuiteTelemetryBus::signalPath),
                                   QLatin1String(VazeSuiteTelemetryBus::signalInterface),
                                   QLatin1String(VazeSuiteTelemetryBus::focusDockHoverMember));
    number << 7;
    privateBus.connection().send(number);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 6; }, 10000)) << "every update received";
    ASSERT_EQ(received.size(), size_t{6});
    const std::optional<QString> none;
    // All six arrive in the order sent; only exact "studio" and "mini" pass through as targets.
    EXPECT_EQ(received, (std::vector<std::optional<QString>>{QStringLiteral("studio"), none, none,
                                                             QStringLiteral("mini"), none, none}));
}

} // namespace
