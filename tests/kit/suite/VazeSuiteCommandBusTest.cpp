/*
 * Exercises the file-and-signal command bus between suite applications. enqueue writes one private
 * command file per target application. peekPendingCommand reads that file and leaves it in place.
 * consumePendingCommand claims the file, removes it and returns the command if the command is
 * valid and fresh. send adds target checks, launching and a session-bus wake-up signal on top of
 * enqueue. The fixture gives each test a private base folder, and a private D-Bus daemon plus
 * helper processes stand in for other applications. The cases cover permissions, age limits,
 * hostile file types, size limits, abandoned claims, listener lifetime and thread, and many racing
 * consumers.
 */
#include "../FakedAccountGroups.h"
#include "PrivateSessionBus.h"
#include "SuiteTestSupport.h"

#include "platform/VazeAtomicFile.h"
#include "suite/VazeSuiteBoundedReader.h"
#include "suite/VazeSuiteCommandBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// A fixed UTC instant passed to the bus as "now", so the age checks never depend on the clock.
// Envelopes are stamped relative to it.
const QDateTime kNow = QDateTime(QDate(2026, 12, 12), QTime(10, 0), QTimeZone::utc());

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Gives the path in the file system's byte encoding for the POSIX calls below.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Returns only the permission bits, including setuid, setgid and sticky, of the entry itself
// without following a link. It gives 0 when lstat fails, for example on a missing path.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Builds a command from vazeKill to the given target with a fresh id and no PID, name or payload.
// Tests change fields afterwards as they need.
VazeSuiteCommandEnvelope envelope(VazeSuiteApp target, const QDateTime& timestamp,
                                  VazeSuiteCommandKind kind = VazeSuiteCommandKind::ramSmartOffload) {
    return {.id = QUuid::createUuid(),
            .timestamp = timestamp,
            .sourceApp = VazeSuiteApp::vazeKill,
            .targetApp = target,
            .kind = kind,
            .targetPID = std::nullopt,
            .targetName = std::nullopt,
            .payload = std::nullopt};
}

// Hidden entries too: claims and temporary files must not stay behind.
QStringList entries(const QString& folder) {
    // Sorted by name, so the lists compare equal whatever order the directory returns.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Counts the wake-up signals of one application on a connection: once it has seen one, a listener on the
// same connection has had its chance too.
class SignalCounter : public QObject {
    Q_OBJECT

public:
    // Subscribes to the member named for one application, on the suite signal path and interface,
    // from any sender on this connection.
    SignalCounter(QDBusConnection connection, VazeSuiteApp app) {
        connection.connect(QString(), QLatin1String(VazeSuiteCommandBus::signalPath),
                           QLatin1String(VazeSuiteCommandBus::signalInterface),
                           VazeSuiteCommandBus::signalMember(app), this, SLOT(count()));
    }
    // Incremented by count on each matching signal; the tests poll it with qWaitFor.
    int signals_ = 0;

public slots:
    void count() { ++signals_; }
};

class VazeSuiteCommandBusTest : public VevoZovTest::SuiteEnvironment {
protected:
    // A bus over <tmp>/base with no session bus: files only.
    VazeSuiteCommandBus& filesOnly() {
        // Created once per test and then reused, so plant and the test body share one bus over the
        // same base folder.
        if (!filesOnly_)
            filesOnly_ =
                std::make_unique<VazeSuiteCommandBus>(q(path() / "base"), QDBusConnection(QString()));
        return *filesOnly_;
    }

    // Writes raw bytes as `app`'s command file, 0600, in a private folder.
    QString plant(VazeSuiteApp app, const QByteArray& bytes) {
        // The folder is made and set to 0700 first, so the planted file sits where the bus itself
        // would write. The atomic write then sets the file to 0600 even if it already existed.
        const QString file = filesOnly().commandFilePath(app);
        EXPECT_TRUE(QDir().mkpath(filesOnly().commandsDirectory()));
        ::chmod(native(filesOnly().commandsDirectory()).constData(), 0700);
        EXPECT_TRUE(vazeWriteFileAtomically(file, bytes, {.newFileMode = 0600, .resetMode = true}));
        return file;
    }

    std::unique_ptr<VazeSuiteCommandBus> filesOnly_;
};

} // namespace

TEST_F(VazeSuiteCommandBusTest, NamesItsFolderFilesAndSignals) {
    EXPECT_EQ(VazeSuiteCommandBus::notificationName(VazeSuiteApp::vazeRAM),
              QStringLiteral("com.zivureror.suite.command.vazeram"));
    EXPECT_EQ(VazeSuiteCommandBus::signalMember(VazeSuiteApp::vazeSMART), QStringLiteral("vazesmart"));
    // With no base folder, the bus falls back to a fixed folder under the user's data home.
    const VazeSuiteCommandBus standard(std::nullopt, QDBusConnection(QString()));
    EXPECT_EQ(standard.commandFilePath(VazeSuiteApp::vazeRAM),
              QString::fromStdString(dataHome()) +
                  QStringLiteral("/ZivurerOr/SuiteTelemetry/Commands/vazeram-cmd.json"));

    // A bus over a base folder makes "Commands" there on the first write, private, with a private file.
    VazeSuiteCommandBus& bus = filesOnly();
    EXPECT_EQ(bus.commandsDirectory(), q(path() / "base" / "Commands"));
    EXPECT_FALSE(QFileInfo::exists(bus.commandsDirectory()));
    // A umask of 0 shows that the 0700 and 0600 seen below come from the bus itself, not from a
    // restrictive mask.
    const mode_t savedMask = ::umask(0);
    // The first write creates Commands and leaves only the one file, with no temporary file
    // behind.
    ASSERT_TRUE(bus.enqueue(envelope(VazeSuiteApp::vazeDB, kNow)));
    EXPECT_EQ(entries(bus.commandsDirectory()), QStringList{QStringLiteral("vazedb-cmd.json")});
    EXPECT_EQ(modeOf(bus.commandsDirectory()), 0700u);
    EXPECT_EQ(modeOf(bus.commandFilePath(VazeSuiteApp::vazeDB)), 0600u);
    // A folder and a file that were opened up are closed again by the next write.
    ::chmod(native(bus.commandsDirectory()).constData(), 0777);
    ::chmod(native(bus.commandFilePath(VazeSuiteApp::vazeDB)).constData(), 0666);
    // The second write restores 0700 and 0600 after the chmod calls opened them up to 0777 and
    // 0666.
    ASSERT_TRUE(bus.enqueue(envelope(VazeSuiteApp::vazeDB, kNow)));
    EXPECT_EQ(modeOf(bus.commandsDirectory()), 0700u);
    EXPECT_EQ(modeOf(bus.commandFilePath(VazeSuiteApp::vazeDB)), 0600u);
    ::umask(savedMask);
}

TEST_F(VazeSuiteCommandBusTest, AcceptsCommandsWithinTheAgeLimitEitherWay) {
    struct Case {
        double offsetSeconds;
        bool delivered;
    };
    // The limit given is 25 seconds and the bound is inclusive. Stamps 25 seconds before or after
    // kNow are delivered; 26 seconds either way, or an hour old, are not.
    const Case cases[] = {{0, true}, {-25, true}, {25, true}, {-26, false}, {26, false}, {-3600, false}};
    VazeSuiteCommandBus& bus = filesOnly();
    const QString file = bus.commandFilePath(VazeSuiteApp::vazeRAM);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsetSeconds);
        const auto sent = envelope(VazeSuiteApp::vazeRAM, kNow.addMSecs(qint64(c.offsetSeconds * 1000)));
        ASSERT_TRUE(bus.enqueue(sent));
        // peek leaves the file in place, even when the command is too old to deliver.
        const auto peeked = bus.peekPendingCommand(VazeSuiteApp::vazeRAM, kNow, 25);
        EXPECT_EQ(peeked.has_value(), c.delivered);
        EXPECT_TRUE(QFileInfo::exists(file));
        const auto consumed = bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25);
        EXPECT_EQ(consumed.has_value(), c.delivered);
        if (consumed) {
            EXPECT_EQ(*consumed, sent);
        }
        // Delivered or not, the command is gone, and so is its claim.
        EXPECT_EQ(entries(bus.commandsDirectory()), QStringList());
    }
}

TEST_F(VazeSuiteCommandBusTest, ContentThatIsNoCommandIsKeptByPeekAndRemovedByConsume) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // A command addressed to vazeKill but planted as vazeRAM's file counts as no command. So do
    // plain text, a kind made unknown by editing the JSON text, and empty content.
    const Case cases[] = {
        {"addressed to another application", envelope(VazeSuiteApp::vazeKill, kNow).toJSON()},
        {"not JSON", QByteArray("not a command")},
        {"an unknown kind",
         envelope(VazeSuiteApp::vazeRAM, kNow).toJSON().replace("ramSmartOffload", "ramNew")},
        {"empty", QByteArray()},
    };
    VazeSuiteCommandBus& bus = filesOnly();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = plant(VazeSuiteApp::vazeRAM, c.bytes);
        EXPECT_EQ(bus.peekPendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
        EXPECT_TRUE(QFileInfo::exists(file));
        // consume clears content that is no command, so the folder ends up empty.
        EXPECT_EQ(bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
        EXPECT_EQ(entries(bus.commandsDirectory()), QStringList());
    }
    // Nothing pending: nothing, whether the folder exists or not.
    EXPECT_EQ(bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
    // A base folder that was never created gives nothing from either call.
    const VazeSuiteCommandBus nowhere(q(path() / "missing"), QDBusConnection(QString()));
    EXPECT_EQ(nowhere.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
    EXPECT_EQ(nowhere.peekPendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
}

// Each case plants something the reader refuses: a symbolic link, a FIFO, content over the size
// limit, or a file writable by others or by a shared group. Each reads as nothing through
// vazeSuiteReadBounded and through both bus calls. Consume removes the entry itself.
TEST_F(VazeSuiteCommandBusTest, HostileFilesReadAsNoCommand) {
    VazeSuiteCommandBus& bus = filesOnly();
    const QByteArray valid = envelope(VazeSuiteApp::vazeRAM, kNow).toJSON();
    const fs::path elsewhere = path() / "elsewhere.json";
    std::ofstream(elsewhere) << valid.toStdString();
    fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
    QByteArray huge = valid;
    // Inserts a 100 KiB payload before the closing brace, so the file stays valid JSON but is far
    // over the read limit.
    huge.insert(huge.size() - 1, ",\"payload\":\"" + QByteArray(100 * 1024, 'x') + "\"");

    struct Case {
        const char* name;
        std::function<void(const QString& file)> make;
    };
    const Case cases[] = {
        {"a link to a command elsewhere",
         [&](const QString& file) { ASSERT_TRUE(QFile::link(q(elsewhere), file)); }},
        {"a FIFO", [&](const QString& file) { ASSERT_EQ(::mkfifo(native(file).constData(), 0600), 0); }},
        {"100 KiB", [&](const QString&) { plant(VazeSuiteApp::vazeRAM, huge); }},
        {"writable by others",
         [&](const QString& file) {
             plant(VazeSuiteApp::vazeRAM, valid);
             ASSERT_EQ(::chmod(native(file).constData(), 0666), 0);
         }},
        {"writable by a group another user is in",
         [&](const QString& file) {
             plant(VazeSuiteApp::vazeRAM, valid);
             ASSERT_EQ(::chmod(native(file).constData(), 0620), 0);
         }},
    };
    const QString file = bus.commandFilePath(VazeSuiteApp::vazeRAM);
    ASSERT_TRUE(QDir().mkpath(bus.commandsDirectory()));
    // The file's group is shared: a group of the user's own may write.
    const VevoZovTest::FakedGroups shared(VedeRirurTest::GroupLookup::sharedGroup);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(file);
        EXPECT_EQ(vazeSuiteReadBounded(file), std::nullopt);
        EXPECT_EQ(bus.peekPendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
        // exists follows links, so isSymLink is checked as well, to cover the link case.
        EXPECT_TRUE(QFileInfo(file).exists() || QFileInfo(file).isSymLink());
        EXPECT_EQ(bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
        EXPECT_EQ(entries(bus.commandsDirectory()), QStringList());
    }
    // The link went, never what it pointed at.
    EXPECT_EQ(VedeRirurTest::readFile(elsewhere), valid.toStdString());
    // The target keeps its content and its 0600 mode, because consume removed only the link.
    EXPECT_EQ(modeOf(q(elsewhere)), 0600u);

    // A folder is no command and not the bus's to move: it stays where it is, with what it holds.
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inner")));
    EXPECT_EQ(bus.peekPendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
    EXPECT_EQ(bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
    // Neither call removes or renames the directory, so it is the folder's only entry.
    EXPECT_EQ(entries(bus.commandsDirectory()), QStringList{QFileInfo(file).fileName()});
    EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inner")).isDir());
}

// A link planted in the Commands folder's place: nothing is written through it and the folder it points at
// keeps its permissions.
TEST_F(VazeSuiteCommandBusTest, ALinkedCommandsFolderIsRefused) {
    VazeSuiteCommandBus& bus = filesOnly();
    const fs::path victim = path() / "victim";
    fs::create_directories(victim);
    ASSERT_EQ(::chmod(victim.c_str(), 0755), 0);
    fs::create_directories(fs::path(bus.commandsDirectory().toStdString()).parent_path());
    // The Commands path itself is a link to a 0755 folder. enqueue must fail, and the target keeps
    // 0755 and stays empty.
    fs::create_directory_symlink(victim, bus.commandsDirectory().toStdString());
    EXPECT_FALSE(bus.enqueue(envelope(VazeSuiteApp::vazeRAM, kNow)));
    EXPECT_EQ(modeOf(q(victim)), 0755u);
    EXPECT_TRUE(fs::is_empty(victim));
}

TEST_F(VazeSuiteCommandBusTest, AnotherUsersFileReadsAsNoCommand) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    VazeSuiteCommandBus& bus = filesOnly();
    const QString file = plant(VazeSuiteApp::vazeRAM, envelope(VazeSuiteApp::vazeRAM, kNow).toJSON());
    // Hands the planted file to uid and gid 65534, which are not the test's own, so ownership
    // alone must make it read as nothing.
    ASSERT_EQ(::chown(native(file).constData(), 65534, 65534), 0);
    EXPECT_EQ(bus.peekPendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
    EXPECT_EQ(bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
    EXPECT_EQ(entries(bus.commandsDirectory()), QStringList());
}

TEST_F(VazeSuiteCommandBusTest, WritersNeverMakeWhatReadersRefuse) {
    VazeSuiteCommandBus& bus = filesOnly();
    VazeSuiteCommandEnvelope fits = envelope(VazeSuiteApp::vazeRAM, kNow);
    // The payload is first set to empty so that its key counts in the measured size. It is then
    // padded by the difference, so the written JSON is exactly vazeSuiteFileLimit bytes.
    fits.payload = QString();
    fits.payload = QString(vazeSuiteFileLimit - fits.toJSON().size(), QLatin1Char('x'));
    ASSERT_EQ(fits.toJSON().size(), vazeSuiteFileLimit);
    ASSERT_TRUE(bus.enqueue(fits));
    EXPECT_EQ(bus.peekPendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), fits);

    VazeSuiteCommandEnvelope over = fits;
    // A single extra character puts the command one byte over the limit, and enqueue refuses it.
    over.payload->append(QLatin1Char('x'));
    EXPECT_FALSE(bus.enqueue(over));
    // The pending command is untouched and nothing else was left.
    EXPECT_EQ(bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), fits);
    EXPECT_EQ(entries(bus.commandsDirectory()), QStringList());
}

TEST_F(VazeSuiteCommandBusTest, AbandonedClaimsAreRemovedByALaterConsume) {
    VazeSuiteCommandBus& bus = filesOnly();
    const pid_t dead = VedeRirurTest::endedProcessId();
    ASSERT_GT(dead, 0);
    const QString folder = bus.commandsDirectory();
    // Claim names take the form dot, command file name, PID, a tag, then .claim. Here the PID is
    // either an ended process or this running one.
    const QString abandoned = QStringLiteral(".vazeram-cmd.json.%1.k3x.claim").arg(dead);
    const QString inFlight = QStringLiteral(".vazeram-cmd.json.%1.k3x.claim").arg(::getpid());
    const QString otherApp = QStringLiteral(".vazekill-cmd.json.%1.k3x.claim").arg(dead);
    // Each claim is made by planting a file and renaming it, so it has the same content and mode
    // as a real one.
    for (const QString& name : {abandoned, inFlight, otherApp}) {
        plant(VazeSuiteApp::vazeRAM, "{}");
        ASSERT_TRUE(QFile::rename(bus.commandFilePath(VazeSuiteApp::vazeRAM), folder + '/' + name));
    }
    // Besides returning nothing, consume removes vazeRAM's claim left by the ended process.
    EXPECT_EQ(bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 25), std::nullopt);
    // A live consumer's claim and another application's stay.
    EXPECT_EQ(entries(folder), QStringList({otherApp, inFlight}));
}

TEST_F(VazeSuiteCommandBusTest, SendRefusesBeforeWritingAnything) {
    VedeRirurTest::PrivateSessionBus privateBus;
    ASSERT_TRUE(privateBus.isConnected()) << "dbus-daemon did not start";
    QDBusConnection connection = privateBus.connection();
    ASSERT_TRUE(connection.registerService(bundleIdentifier(VazeSuiteApp::vazeRAM)));
    const VazeSuiteCommandBus bus(q(path() / "base"), connection);
    const QString folder = bus.commandsDirectory();

    // PIDs 1, 0 and the negatives down to INT_MIN are refused before anything is written, so the
    // Commands folder never appears. PID 2 is accepted below.
    for (const std::int32_t pid : {1, 0, -1, INT_MIN}) {
        EXPECT_FALSE(
            bus.send(VazeSuiteCommandKind::ramFreezePID, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM, pid))
            << pid;
        EXPECT_FALSE(QFileInfo::exists(folder)) << pid;
    }
    // Neither running nor installed, whether launching is asked or not; installed but not to be launched.
    installEntry(path() / "data", VazeSuiteApp::vazeDB, "/bin/true");
    struct Case {
        VazeSuiteApp target;
        bool launchIfNeeded;
    };
    for (const Case& c : {Case{VazeSuiteApp::vazeKill, true}, Case{VazeSuiteApp::vazeKill, false},
                          Case{VazeSuiteApp::vazeDB, false}}) {
        EXPECT_FALSE(bus.send(VazeSuiteCommandKind::killAllFrozen, VazeSuiteApp::vazeRAM, c.target,
                              std::nullopt, std::nullopt, std::nullopt, c.launchIfNeeded));
        EXPECT_FALSE(QFileInfo::exists(folder));
    }

    // vazeRAM is registered on the private bus, so send writes the command and peek then finds it
    // with PID 2.
    ASSERT_TRUE(
        bus.send(VazeSuiteCommandKind::ramFreezePID, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM, 2));
    const auto pending = bus.peekPendingCommand(VazeSuiteApp::vazeRAM, QDateTime::currentDateTimeUtc(), 25);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->targetPID, 2);
}

TEST_F(VazeSuiteCommandBusTest, ListenerDeliversOnTheGuiThreadUntilDroppedOrTheBusIsGone) {
    VedeRirurTest::PrivateSessionBus privateBus;
    ASSERT_TRUE(privateBus.isConnected());
    QDBusConnection connection = privateBus.connection();
    ASSERT_TRUE(connection.registerService(bundleIdentifier(VazeSuiteApp::vazeRAM)));
    VazeSuiteCommandBus bus(q(path() / "base"), connection);
    SignalCounter wakeUps(connection, VazeSuiteApp::vazeRAM);

    std::vector<VazeSuiteCommandEnvelope> delivered;
    bool offThread = false;
    // Records each delivery and notes whether any came on a thread other than the application
    // object's.
    const auto handler = [&](const VazeSuiteCommandEnvelope& envelope) {
        offThread |= QThread::currentThread() != qApp->thread();
        delivered.push_back(envelope);
    };
    // Written before anyone listened: the start-up check collects it.
    const auto early =
        envelope(VazeSuiteApp::vazeRAM,
                 QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 2, QTimeZone::utc()));
    ASSERT_TRUE(bus.enqueue(early));
    auto listener = bus.startListening(VazeSuiteApp::vazeRAM, handler);
    // receivesSignals shows that the listener subscribed on the bus. The early command, though,
    // comes from the start-up check alone.
    ASSERT_TRUE(listener && listener->receivesSignals());
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, 10000))
        << "the early command delivered";
    ASSERT_EQ(delivered.size(), size_t{1});
    EXPECT_EQ(delivered[0], early);

    // A signal wakes it.
    ASSERT_TRUE(bus.send(VazeSuiteCommandKind::ramThawAll, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM));
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 10000))
        << "the second command delivered";
    ASSERT_EQ(delivered.size(), size_t{2});
    EXPECT_EQ(delivered[1].kind, VazeSuiteCommandKind::ramThawAll);
    EXPECT_FALSE(offThread);

    // Dropped: the signal comes, the command stays.
    listener.reset();
    ASSERT_TRUE(bus.send(VazeSuiteCommandKind::ramToggleHUD, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM));
    // Seeing the second signal on the same connection means a live listener would have run by now.
    // processEvents flushes anything queued before the count is checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wakeUps.signals_ == 2; }, 10000)) << "the second wake-up signal";
    ASSERT_EQ(wakeUps.signals_, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.size(), size_t{2});
    EXPECT_TRUE(bus.peekPendingCommand(VazeSuiteApp::vazeRAM, QDateTime::currentDateTimeUtc(), 25));

    // The bus is held weakly: once it is gone, its listener delivers nothing.
    auto doomed = std::make_unique<VazeSuiteCommandBus>(q(path() / "base"), connection);
    auto orphan = doomed->startListening(VazeSuiteApp::vazeRAM, handler);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 3; }, 10000))
        << "the third command delivered";
    ASSERT_EQ(delivered.size(), size_t{3});
    // The bus is destroyed while its listener is kept. The next signal arrives but nothing is
    // delivered, and the command stays pending.
    doomed.reset();
    ASSERT_TRUE(
        bus.send(VazeSuiteCommandKind::ramOpenDiskLab, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wakeUps.signals_ == 3; }, 10000)) << "the third wake-up signal";
    ASSERT_EQ(wakeUps.signals_, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.size(), size_t{3});
    EXPECT_TRUE(bus.peekPendingCommand(VazeSuiteApp::vazeRAM, QDateTime::currentDateTimeUtc(), 25));

    // Only on the GUI thread.
    std::unique_ptr<VazeSuiteCommandListener> fromWorker;
    // startListening called from a worker thread returns null.
    std::thread([&] { fromWorker = bus.startListening(VazeSuiteApp::vazeRAM, handler); }).join();
    EXPECT_EQ(fromWorker, nullptr);
}

TEST_F(VazeSuiteCommandBusTest, ARunningApplicationIsWokenAndTakesTheLastCommand) {
    VedeRirurTest::PrivateSessionBus privateBus;
    ASSERT_TRUE(privateBus.isConnected());
    VevoZovTest::SuiteSignalMonitor monitor(privateBus.address(),
                                            QLatin1String(VazeSuiteCommandBus::signalInterface));
    QString ready;
    // Starts the helper listening as VazeRAM on the private bus and waits for its ready line.
    QProcess& helper = privateBus.startHelper(QStringLiteral(VEDERIRUR_SUITE_COMMAND_HELPER),
                                              {QStringLiteral("listen"), QStringLiteral("VazeRAM")}, &ready);
    ASSERT_TRUE(ready.startsWith(QStringLiteral("ready"))) << ready.toStdString();
    const VazeSuiteCommandBus bus(std::nullopt, privateBus.connection());
    // Each line the helper prints is one received envelope in JSON.
    const auto nextLine = [&]() -> std::optional<VazeSuiteCommandEnvelope> {
        EXPECT_TRUE(QTest::qWaitFor([&] { return helper.canReadLine(); }, 10000))
            << "a line from the listener";
        return VazeSuiteCommandEnvelope::fromJSON(helper.readLine().trimmed());
    };

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // A name with quotes and a non-ASCII payload with a slash check that the text survives the
    // round trip through the file and JSON.
    ASSERT_TRUE(bus.send(VazeSuiteCommandKind::ramFreezePID, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM,
                         4242, QStringLiteral("Safari \"web\""), QStringLiteral("çay / 1")));
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    const auto received = nextLine();
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->id.isNull());
    EXPECT_EQ(received->sourceApp, VazeSuiteApp::vazeKill);
    EXPECT_EQ(received->targetApp, VazeSuiteApp::vazeRAM);
    EXPECT_EQ(received->kind, VazeSuiteCommandKind::ramFreezePID);
    EXPECT_EQ(received->targetPID, 4242);
    EXPECT_EQ(received->targetName, QStringLiteral("Safari \"web\""));
    EXPECT_EQ(received->payload, QStringLiteral("çay / 1"));
    // Whole seconds on the wire.
    EXPECT_GE(received->timestamp.toSecsSinceEpoch(), before);
    EXPECT_LE(received->timestamp.toSecsSinceEpoch(), after);
    EXPECT_EQ(received->timestamp.time().msec(), 0);
    // The listener took the command, so no file is left.
    EXPECT_FALSE(QFileInfo::exists(bus.commandFilePath(VazeSuiteApp::vazeRAM)));
    // The monitor shows that the wake-up signal went out on the suite path and interface with the
    // member vazeram.
    const QString seen = monitor.outputUntilMarker(privateBus.connection());
    EXPECT_TRUE(
        seen.contains(QStringLiteral("path=/com/zivureror/suite; interface=com.zivureror.suite.command; "
                                     "member=vazeram")))
        << seen.toStdString();

    // Two commands while the receiver cannot read: only the second arrives.
    const pid_t pid = static_cast<pid_t>(helper.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // Reads the state field of /proc/<pid>/stat, which follows the last closing parenthesis after
    // the command name. T means stopped.
    const auto state = [&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        stat.open(QIODevice::ReadOnly);
        const QByteArray text = stat.readAll();
        return text.mid(text.lastIndexOf(')') + 2, 1);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return state() == "T"; }, 10000)) << "the listener stopped";
    ASSERT_EQ(state(), QByteArray("T"));
    ASSERT_TRUE(
        bus.send(VazeSuiteCommandKind::ramSmartOffload, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM));
    ASSERT_TRUE(
        bus.send(VazeSuiteCommandKind::ramBalancedOffload, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    const auto second = nextLine();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, VazeSuiteCommandKind::ramBalancedOffload);
    // A later command still arrives, so the listener went on normally after being stopped.
    ASSERT_TRUE(bus.send(VazeSuiteCommandKind::ramThawAll, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM));
    const auto third = nextLine();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->kind, VazeSuiteCommandKind::ramThawAll);
}

TEST_F(VazeSuiteCommandBusTest, AnInstalledApplicationIsStartedAndCollectsTheCommand) {
    VedeRirurTest::PrivateSessionBus privateBus;
    ASSERT_TRUE(privateBus.isConnected());
    VevoZovTest::SuiteSignalMonitor monitor(privateBus.address(),
                                            QLatin1String(VazeSuiteCommandBus::signalInterface));
    QDBusConnection connection = privateBus.connection();
    const fs::path out = path() / "launched.jsonl";
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    // The installed entry runs the helper as VazePulse on the private bus, writing the commands it
    // collects to launched.jsonl.
    installEntry(path() / "data", VazeSuiteApp::vazePulse,
                 quoted(VEDERIRUR_SUITE_COMMAND_HELPER) + " listen VazePulse --bus " +
                     quoted(privateBus.address().toStdString()) + " --out " + quoted(out.string()));
    const VazeSuiteCommandBus bus(std::nullopt, connection);
    ASSERT_FALSE(isRunning(VazeSuiteApp::vazePulse, connection));

    // VazePulse is not running and launching is asked for, so send must start it. The started
    // helper then collects the command from the file.
    ASSERT_TRUE(bus.send(VazeSuiteCommandKind::pulseToggleHUD, VazeSuiteApp::vazeRAM, VazeSuiteApp::vazePulse,
                         std::nullopt, std::nullopt, std::nullopt, true, false));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return VedeRirurTest::readFile(out).find('\n') != std::string::npos; }, 15000))
        << "the started app wrote the command it collected";
    const auto received =
        VazeSuiteCommandEnvelope::fromJSON(QByteArray::fromStdString(VedeRirurTest::readFile(out)).trimmed());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->kind, VazeSuiteCommandKind::pulseToggleHUD);
    EXPECT_EQ(received->sourceApp, VazeSuiteApp::vazeRAM);
    EXPECT_FALSE(QFileInfo::exists(bus.commandFilePath(VazeSuiteApp::vazePulse)));
    // Started, not signalled.
    const QString seen = monitor.outputUntilMarker(connection);
    EXPECT_FALSE(seen.contains(QStringLiteral("member=vazepulse"))) << seen.toStdString();

    // The launched helper is found by its bus name and ended, so it does not outlive the test.
    const auto pid = connection.interface()->servicePid(bundleIdentifier(VazeSuiteApp::vazePulse));
    ASSERT_TRUE(pid.isValid());
    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
}

TEST_F(VazeSuiteCommandBusTest, RacingConsumersTakeEachCommandOnceAndWhole) {
    // 30 bursts of 20 commands each, all aimed at vazeRAM.
    constexpr int bursts = 30;
    constexpr int perBurst = 20;
    const VazeSuiteCommandBus bus(std::nullopt, QDBusConnection(QString()));
    const QString file = bus.commandFilePath(VazeSuiteApp::vazeRAM);
    const fs::path stop = path() / "stop";

    // Two other processes consume too.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < 2; ++i) {
        // Two helper processes also consume, each writing what it takes to its own file until the
        // stop file appears. Waiting for their first output shows both are running before commands
        // start.
        auto& process = *processes.emplace_back(std::make_unique<QProcess>());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(VEDERIRUR_SUITE_COMMAND_HELPER),
                      {QStringLiteral("consume"), QStringLiteral("VazeRAM"), QStringLiteral("--out"),
                       q(path() / ("consumer-" + std::to_string(i) + ".jsonl")), QStringLiteral("--stop"),
                       q(stop)});
        ASSERT_TRUE(process.waitForReadyRead(10000));
    }
    std::atomic<bool> done = false;
    // Eight threads consume too, each into its own list, so no lock is needed. An age limit of 1e9
    // seconds makes every command fresh against kNow.
    std::vector<std::vector<VazeSuiteCommandEnvelope>> taken(8);
    std::vector<std::thread> threads;
    for (auto& mine : taken)
        threads.emplace_back([&bus, &done, into = &mine] {
            while (!done)
                if (auto envelope = bus.consumePendingCommand(VazeSuiteApp::vazeRAM, kNow, 1e9))
                    into->push_back(*envelope);
        });

    // The payload says which command it is and is long enough to be torn, were the file ever torn.
    const auto payloadFor = [](int burst, int index) {
        return QStringLiteral("%1:%2:").arg(burst).arg(index) +
               QString(6000, QChar(u'a' + (burst * perBurst + index) % 26));
    };
    QSet<QUuid> lastOfBurst;
    bool drained = true;
    // Commands in a burst overwrite one another, so only the last of each burst is required to
    // arrive. The stop condition ends the bursts once a drain times out.
    for (int burst = 0; burst < bursts && drained; ++burst) {
        for (int index = 0; index < perBurst; ++index) {
            VazeSuiteCommandEnvelope sent = envelope(VazeSuiteApp::vazeRAM, kNow);
            sent.payload = payloadFor(burst, index);
            if (!bus.enqueue(sent)) {
                ADD_FAILURE() << "could not write a command";
                break;
            }
            if (index == perBurst - 1)
                lastOfBurst.insert(sent.id);
        }
        // The burst's last command is taken before the next burst begins.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits up to 20 seconds for the file to go. drained turns false on a timeout, which also
        // ends the outer loop.
        while (QFileInfo::exists(file) && (drained = std::chrono::steady_clock::now() < deadline))
            std::this_thread::yield();
    }
    done = true;
    for (auto& thread : threads)
        thread.join();
    // Creating the stop file tells the helper processes to finish.
    std::ofstream(stop) << "";
    for (auto& process : processes)
        EXPECT_TRUE(process->waitForFinished(10000));
    ASSERT_TRUE(drained) << "a command stayed pending";

    std::vector<VazeSuiteCommandEnvelope> all;
    for (const auto& mine : taken)
        all.insert(all.end(), mine.begin(), mine.end());
    for (int i = 0; i < 2; ++i) {
        const QByteArray lines = QByteArray::fromStdString(
            VedeRirurTest::readFile(path() / ("consumer-" + std::to_string(i) + ".jsonl")));
        for (const QByteArray& line : lines.split('\n')) {
            if (line.isEmpty())
                continue;
            const auto read = VazeSuiteCommandEnvelope::fromJSON(line);
            ASSERT_TRUE(read) << "a process wrote a line that is no envelope";
            all.push_back(*read);
        }
    }
    // Every envelope, from the threads and from the processes, must have a distinct id and a
    // payload equal to the one rebuilt from its own prefix.
    QSet<QUuid> ids;
    for (const auto& got : all) {
        EXPECT_FALSE(ids.contains(got.id)) << "delivered twice: " << got.id.toString().toStdString();
        ids.insert(got.id);
        const QStringList parts = got.payload.value_or(QString()).split(QLatin1Char(':'));
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(got.payload, payloadFor(parts[0].toInt(), parts[1].toInt())) << "torn";
    }
    for (const QUuid& last : lastOfBurst)
        EXPECT_TRUE(ids.contains(last)) << "the last of a burst was lost";
    // Every claim was removed.
    EXPECT_EQ(entries(bus.commandsDirectory()), QStringList());
}

#include "VazeSuiteCommandBusTest.moc"

TEST_F(VazeSuiteCommandBusTest, SendResultTellsWhyNothingWasHandedOver) {
    VedeRirurTest::PrivateSessionBus privateBus;
    ASSERT_TRUE(privateBus.isConnected());
    QDBusConnection connection = privateBus.connection();
    ASSERT_TRUE(connection.registerService(bundleIdentifier(VazeSuiteApp::vazeRAM)));
    installEntry(path() / "data", VazeSuiteApp::vazeDB, "/bin/true");
    installEntry(path() / "data", VazeSuiteApp::vazeNet, "/nonexistent/vazenet");
    const VazeSuiteCommandBus bus(q(path() / "base"), connection);
    const auto result = [&](VazeSuiteApp to, std::optional<std::int32_t> pid = std::nullopt,
                            bool launchIfNeeded = true) {
        return bus.sendReportingResult(VazeSuiteCommandKind::killAllFrozen, VazeSuiteApp::vazeKill, to, pid,
                                       std::nullopt, std::nullopt, launchIfNeeded);
    };
    // PID 1 is refused first, before the target is looked at.
    EXPECT_EQ(result(VazeSuiteApp::vazeRAM, 1), VazeSuiteSendResult::invalidTargetPID);
    // vazeDB is installed but not running, with launching off, so the result is notRunning.
    // vazeKill has no entry, giving notInstalled. vazeNet's entry names a missing program, giving
    // launchFailed. The running vazeRAM and the launchable vazeDB are handed over.
    EXPECT_EQ(result(VazeSuiteApp::vazeDB, std::nullopt, false), VazeSuiteSendResult::notRunning);
    EXPECT_EQ(result(VazeSuiteApp::vazeKill), VazeSuiteSendResult::notInstalled);
    EXPECT_EQ(result(VazeSuiteApp::vazeNet), VazeSuiteSendResult::launchFailed);
    EXPECT_EQ(result(VazeSuiteApp::vazeRAM), VazeSuiteSendResult::handedOver);
    EXPECT_EQ(result(VazeSuiteApp::vazeDB), VazeSuiteSendResult::handedOver);

    // A file where the command folder belongs: running or installed, the write is what failed.
    ASSERT_TRUE(QDir(bus.commandsDirectory()).removeRecursively());
    ASSERT_TRUE(QFile(bus.commandsDirectory()).open(QIODevice::WriteOnly));
    EXPECT_EQ(result(VazeSuiteApp::vazeRAM), VazeSuiteSendResult::writeFailed);
    EXPECT_EQ(result(VazeSuiteApp::vazeDB), VazeSuiteSendResult::writeFailed);
    EXPECT_FALSE(bus.send(VazeSuiteCommandKind::ramThawAll, VazeSuiteApp::vazeKill, VazeSuiteApp::vazeRAM));
}
