/*
 * Tests the suite's application and command-kind tables, the JSON reading and writing of command
 * envelopes, and the registry that finds, checks and launches suite applications. The table tests
 * walk the full lists and check that raw values round-trip, that identifiers and kind names follow
 * fixed patterns, and that the raw values are distinct. The envelope tests start from one sample
 * envelope and change a single JSON key per case, so each case differs from a known-good document
 * in one field only. The registry tests use the SuiteEnvironment fixture and start a private
 * dbus-daemon inside each test, so bus names registered here never reach the user's session bus.
 */
#include "SuiteTestSupport.h"

#include "suite/VazeSuiteApp.h"
#include "suite/VazeSuiteCommandEnvelope.h"
#include "suite/VazeSuiteCommandKind.h"
#include "suite/VazeSuiteJSON.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// Converts a std::filesystem path to a QString through its narrow string, so paths built with
// std::filesystem can be compared with the registry's QString results.
QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

// Pins both ends of the 49-entry list and spot-checks six apps. It then checks every app: its raw
// value starts with Vaze and parses back to the same app, and its bundle identifier is the fixed
// reverse-domain prefix followed by the lower-cased raw value. For example, VazeRAM gives the
// prefix plus vazeram.
TEST(VazeSuiteAppTest, TableAndRawValues) {
    ASSERT_EQ(allVazeSuiteApps.size(), 49u);
    EXPECT_EQ(allVazeSuiteApps[0], VazeSuiteApp::vazeKill);
    EXPECT_EQ(allVazeSuiteApps[1], VazeSuiteApp::vazeRAM);
    EXPECT_EQ(allVazeSuiteApps[2], VazeSuiteApp::vazePulse);
    EXPECT_EQ(allVazeSuiteApps[48], VazeSuiteApp::vazeBackup);
    struct Case {
        VazeSuiteApp app;
        const char* raw;
        const char* identifier;
        const char* symbol;
    };
    const Case cases[] = {
        {VazeSuiteApp::vazeKill, "VazeKill", "com.zivureror.vazekill", "xmark.octagon.fill"},
        {VazeSuiteApp::vazeRAM, "VazeRAM", "com.zivureror.vazeram", "memorychip.fill"},
        {VazeSuiteApp::vazeDB, "VazeDB", "com.zivureror.vazedb", "cylinder.split.1x2.fill"},
        {VazeSuiteApp::vazeSMART, "VazeSMART", "com.zivureror.vazesmart", "stethoscope"},
        {VazeSuiteApp::vazeVPN, "VazeVPN", "com.zivureror.vazevpn", "checkmark.shield.fill"},
        {VazeSuiteApp::vazeBackup, "VazeBackup", "com.zivureror.vazebackup", "externaldrive.badge.checkmark"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rawValue(c.app), QLatin1String(c.raw));
        EXPECT_EQ(bundleIdentifier(c.app), QLatin1String(c.identifier));
        EXPECT_EQ(symbolName(c.app), QLatin1String(c.symbol));
    }
    // Putting each raw value into a set proves they are all distinct, because 49 inserts leave 49
    // entries only when no two apps share one.
    QSet<QString> raws;
    for (const VazeSuiteApp app : allVazeSuiteApps) {
        const QString raw = rawValue(app);
        raws.insert(raw);
        EXPECT_TRUE(raw.startsWith(QStringLiteral("Vaze"))) << raw.toStdString();
        EXPECT_EQ(vazeSuiteAppFromRawValue(raw), app);
        EXPECT_EQ(bundleIdentifier(app), QStringLiteral("com.zivureror.") + raw.toLower());
    }
    EXPECT_EQ(raws.size(), 49);
    // Parsing is exact. A change of letter case, a trailing space, the empty string and an unknown
    // name all give nullopt.
    for (const char* wrong : {"vivivod", "vazeram", "VAZERAM", "VazeRAM ", "", "vazeRAM"})
        EXPECT_EQ(vazeSuiteAppFromRawValue(QString::fromLatin1(wrong)), std::nullopt) << wrong;
}

// Each of the 139 kinds must round-trip. It must also begin with its application's short name,
// followed at once by an upper-case letter. For example, VazeDB becomes DB after mid(4), then db
// after lowering, and dbRunQuery passes because its character at index 2 is R.
TEST(VazeSuiteCommandKindTest, EveryKindNamesTheApplicationThatCarriesItOut) {
    ASSERT_EQ(allVazeSuiteCommandKinds.size(), 139u);
    EXPECT_EQ(rawValue(allVazeSuiteCommandKinds.front()), QStringLiteral("ramSmartOffload"));
    EXPECT_EQ(rawValue(allVazeSuiteCommandKinds.back()), QStringLiteral("taskOpenToday"));
    QSet<VazeSuiteApp> withKinds;
    for (const VazeSuiteCommandKind kind : allVazeSuiteCommandKinds) {
        const QString raw = rawValue(kind);
        EXPECT_EQ(vazeSuiteCommandKindFromRawValue(raw), kind);
        // "ram" + "SmartOffload": the short name is the application's raw value without "Vaze", lower-cased.
        const QString shortName = rawValue(application(kind)).mid(4).toLower();
        EXPECT_TRUE(raw.startsWith(shortName) && raw.size() > shortName.size() &&
                    raw[shortName.size()].isUpper())
            << raw.toStdString();
        withKinds.insert(application(kind));
    }
    // Only 40 of the 49 apps own at least one kind. The other apps are never returned by
    // application() for any kind.
    EXPECT_EQ(withKinds.size(), 40);
    EXPECT_EQ(application(VazeSuiteCommandKind::dbRunQuery), VazeSuiteApp::vazeDB);
    EXPECT_EQ(application(VazeSuiteCommandKind::vpnNewTorIdentity), VazeSuiteApp::vazeVPN);
    for (const char* wrong : {"ramsmartoffload", "RamSmartOffload", "ramSmartOffloadV2", ""})
        EXPECT_EQ(vazeSuiteCommandKindFromRawValue(QString::fromLatin1(wrong)), std::nullopt) << wrong;
}

namespace {

// Every envelope test starts from this envelope. It sets only the five required fields. The
// timestamp is 750 ms past a whole second, so the writer's whole-second output visibly drops the
// fraction: 1765540800750 ms is written as second 1765540800.
VazeSuiteCommandEnvelope sampleEnvelope() {
    VazeSuiteCommandEnvelope envelope;
    envelope.id = QUuid::fromString(QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"));
    envelope.timestamp = QDateTime::fromMSecsSinceEpoch(1765540800750, QTimeZone::utc()); // .750 s
    envelope.sourceApp = VazeSuiteApp::vazeRAM;
    envelope.targetApp = VazeSuiteApp::vazeKill;
    envelope.kind = VazeSuiteCommandKind::killInspectPID;
    return envelope;
}

// Cuts the closing brace from the sample's JSON and appends one more key with raw JSON text. The
// value is spliced in without parsing, so literals such as 4.2e1 or a lone surrogate escape reach
// fromJSON exactly as written.
QByteArray withField(const char* key, const char* jsonValue) {
    QByteArray json = sampleEnvelope().toJSON();
    json.chop(1);
    return json + ",\"" + key + "\":" + jsonValue + "}";
}

// Removes one key and, when jsonValue is non-null, appends it again with the given raw text. A
// null jsonValue leaves the key missing. The rest passes through QJsonObject, which writes keys in
// sorted order, so these cases also show that reading does not depend on key order.
QByteArray replaced(const char* key, const char* jsonValue) {
    QJsonObject object = QJsonDocument::fromJson(sampleEnvelope().toJSON()).object();
    object.remove(QLatin1String(key));
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (jsonValue) {
        json.chop(1);
        json += QByteArray(",\"") + key + "\":" + jsonValue + "}";
    }
    return json;
}

} // namespace

// Pins the exact bytes. The required keys come in a fixed order, and the UUID is written
// upper-case without braces. The time keeps whole seconds and ends in Z.
TEST(VazeSuiteCommandEnvelopeTest, WritesRequiredKeysFirstAndOmitsAbsentOnes) {
    const VazeSuiteCommandEnvelope envelope = sampleEnvelope();
    EXPECT_EQ(envelope.toJSON(),
              QByteArray("{\"id\":\"3F2504E0-4F89-41D3-9A0C-0305E82C3301\","
                         "\"timestamp\":\"2025-12-12T12:00:00Z\",\"sourceApp\":\"VazeRAM\","
                         "\"targetApp\":\"VazeKill\",\"kind\":\"killInspectPID\"}"));
    // With every optional field set, the optional keys follow kind in the order targetPID,
    // targetName, payload. The expected text shows that the slash and the quotes are escaped, the
    // newline becomes \n, and the non-ASCII character stays as raw UTF-8.
    VazeSuiteCommandEnvelope full = envelope;
    full.targetPID = 4242;
    full.targetName = QStringLiteral("Safari / \"web\"");
    full.payload = QStringLiteral("çay\n");
    EXPECT_TRUE(full.toJSON().endsWith("\"kind\":\"killInspectPID\",\"targetPID\":4242,\"targetName\":"
                                       "\"Safari \\/ \\\"web\\\"\",\"payload\":\"çay\\n\"}"));

    // Read back: equal but for the cut fraction of a second.
    for (const VazeSuiteCommandEnvelope& built : {envelope, full}) {
        const auto read = VazeSuiteCommandEnvelope::fromJSON(built.toJSON());
        ASSERT_TRUE(read);
        // The read value is not equal to the built one, because the written time lost its 750 ms.
        EXPECT_NE(*read, built);
        // Rebuilding the timestamp from whole epoch seconds in UTC gives the value the reader is
        // expected to return.
        VazeSuiteCommandEnvelope truncated = built;
        truncated.timestamp =
            QDateTime::fromSecsSinceEpoch(built.timestamp.toSecsSinceEpoch(), QTimeZone::utc());
        EXPECT_EQ(*read, truncated);
        // Writing the read value again gives the same bytes, so a second round trip loses nothing
        // more.
        EXPECT_EQ(read->toJSON(), built.toJSON());
    }
}

// Each row changes one thing in the sample and says whether fromJSON must accept it. The rows show
// that extra keys and a null optional pass, and that an integral number may use exponent form up
// to the int32 maximum. Times need a zone and whole seconds, the names of apps and kinds are
// case-sensitive, and texts must be valid UTF-16.
TEST(VazeSuiteCommandEnvelopeTest, ReadingIsStrict) {
    struct Case {
        const char* name;
        QByteArray json;
        bool accepted;
    };
    const Case cases[] = {
        {"null targetPID is absent", withField("targetPID", "null"), true},
        {"unknown keys are ignored", withField("priority", "\"high\""), true},
        {"lower-case UUID", replaced("id", "\"3f2504e0-4f89-41d3-9a0c-0305e82c3301\""), true},
        {"time with an offset", replaced("timestamp", "\"2025-12-12T15:00:00+03:00\""), true},
        {"int32 maximum", withField("targetPID", "2147483647"), true},
        {"integral number written with an exponent", withField("targetPID", "4.2e1"), true},
        {"fractional seconds", replaced("timestamp", "\"2025-12-12T12:00:00.750Z\""), false},
        {"no zone", replaced("timestamp", "\"2025-12-12T12:00:00\""), false},
        {"not a calendar date", replaced("timestamp", "\"2025-02-30T12:00:00Z\""), false},
        {"hour 24", replaced("timestamp", "\"2025-12-12T24:00:00Z\""), false},
        {"kind in the wrong case", replaced("kind", "\"killinspectpid\""), false},
        {"kind of a newer suite", replaced("kind", "\"killInspectPIDv2\""), false},
        {"unknown application", replaced("targetApp", "\"VazeNope\""), false},
        {"application in the wrong case", replaced("sourceApp", "\"vazeram\""), false},
        {"PID beyond 32 bits", withField("targetPID", "2147483648"), false},
        {"fractional PID", withField("targetPID", "12.5"), false},
        {"PID as text", withField("targetPID", "\"42\""), false},
        {"name as a number", withField("targetName", "7"), false},
        {"lone surrogate in a text", withField("payload", "\"a\\udddd\""), false},
        {"surrogate pair in a text", withField("payload", "\"\\ud83d\\ude00\""), true},
        {"UUID in braces", replaced("id", "\"{3F2504E0-4F89-41D3-9A0C-0305E82C3301}\""), false},
        {"UUID too short", replaced("id", "\"3F2504E0-4F89-41D3-9A0C-0305E82C330\""), false},
        {"missing id", replaced("id", nullptr), false},
        {"missing kind", replaced("kind", nullptr), false},
        {"null timestamp", replaced("timestamp", "null"), false},
        {"not an object", QByteArray("[]"), false},
        {"not JSON", QByteArray("{\"id\":"), false},
    };
    for (const auto& c : cases) {
        const auto read = VazeSuiteCommandEnvelope::fromJSON(c.json);
        // The row's name and raw JSON are printed on failure, because the loop alone does not say
        // which row failed.
        EXPECT_EQ(read.has_value(), c.accepted) << c.name << ": " << c.json.toStdString();
    }
    // An offset time is converted, not just accepted. A time three hours ahead, marked +03:00, is
    // the same instant as the sample's whole second, 1765540800.
    const auto offset =
        VazeSuiteCommandEnvelope::fromJSON(replaced("timestamp", "\"2025-12-12T15:00:00+03:00\""));
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->timestamp.toSecsSinceEpoch(), 1765540800);
    const auto five = VazeSuiteCommandEnvelope::fromJSON(sampleEnvelope().toJSON());
    ASSERT_TRUE(five);
    // Optional keys that are absent read back as empty optionals, not as zero or as empty text.
    EXPECT_FALSE(five->targetPID || five->targetName || five->payload);
}

// ---- Registry: each test on a bus of its own, temporary XDG folders ----

namespace {

// Runs a private dbus-daemon for the object's lifetime and hands out connections to it. The daemon
// prints its address on stdout. If it does not start and print within 5 s each, the address stays
// empty and ok() is false, so callers check ok() before connecting.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments(
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        daemon_.start();
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    // Named connections are dropped before the daemon is killed, so Qt does not keep cached
    // connections to a bus that is gone.
    ~PrivateBus() {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool ok() const { return !address_.isEmpty(); }
    // Qt reuses a named connection that already exists. The counter and the PID therefore make
    // names such as asker unique within one run and across test processes running at the same
    // time.
    QDBusConnection connect(const QString& name) {
        const QString unique =
            name + QString::number(++counter_) + QStringLiteral("-") + QString::number(::getpid());
        names_ << unique;
        return QDBusConnection::connectToBus(address_, unique);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
    int counter_ = 0;
};

// Exports an Activate slot under the org.freedesktop.Application interface and counts its calls. A
// test can then see that launch activated an instance that was already running.
class ActivationRecorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    int activations = 0;

public slots:
    void Activate(const QVariantMap&) { ++activations; }
};

using VazeSuiteRegistryTest = VevoZovTest::SuiteEnvironment;

} // namespace

// With nothing installed, the result is nullopt. A system entry is found, and once a user data
// entry for the same app exists, that one wins. Only the app that was asked about counts, so
// VazeRAM stays uninstalled.
TEST_F(VazeSuiteRegistryTest, InstalledPrefersTheUserEntry) {
    EXPECT_EQ(installedURL(VazeSuiteApp::vazeNet), std::nullopt);
    EXPECT_FALSE(isInstalled(VazeSuiteApp::vazeNet));
    const fs::path system = installEntry(path() / "system", VazeSuiteApp::vazeNet, "/bin/true");
    EXPECT_EQ(installedURL(VazeSuiteApp::vazeNet), q(system));
    const fs::path user = installEntry(path() / "data", VazeSuiteApp::vazeNet, "/bin/true");
    EXPECT_EQ(installedURL(VazeSuiteApp::vazeNet), q(user));
    EXPECT_TRUE(isInstalled(VazeSuiteApp::vazeNet));
    EXPECT_FALSE(isInstalled(VazeSuiteApp::vazeRAM));
}

// Bus names match in any letter case. A lower-case name owned for VazeKill and a mixed-case name
// owned for VazeDNS both count, while VazeDB, whose name no one owns, does not.
TEST_F(VazeSuiteRegistryTest, RunningByBusNameInAnyLetterCase) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
    QDBusConnection asker = bus.connect(QStringLiteral("asker"));
    EXPECT_FALSE(isRunning(VazeSuiteApp::vazeKill, asker));
    QDBusConnection owner = bus.connect(QStringLiteral("owner"));
    ASSERT_TRUE(owner.registerService(QStringLiteral("com.zivureror.vazekill")));
    EXPECT_TRUE(isRunning(VazeSuiteApp::vazeKill, asker));
    QDBusConnection other = bus.connect(QStringLiteral("other"));
    ASSERT_TRUE(other.registerService(QStringLiteral("com.zivureror.VazeDNS")));
    EXPECT_TRUE(isRunning(VazeSuiteApp::vazeDNS, asker));
    EXPECT_FALSE(isRunning(VazeSuiteApp::vazeDB, asker));
}

// A copy of sleep named VazeRAM gives a process whose name equals the app's raw value. isRunning
// is then true while that process lives, even though no bus name is owned.
TEST_F(VazeSuiteRegistryTest, RunningByProcessNameOfThisUserOnly) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    QDBusConnection asker = bus.connect(QStringLiteral("asker"));
    const fs::path copy = path() / "VazeRAM";
    fs::copy_file("/bin/sleep", copy);
    EXPECT_FALSE(isRunning(VazeSuiteApp::vazeRAM, asker));
    QProcess sleeper;
    sleeper.start(q(copy), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted());
    EXPECT_TRUE(isRunning(VazeSuiteApp::vazeRAM, asker));
    sleeper.kill();
    sleeper.waitForFinished();

    // Starting a process as another uid and gid needs root, so other users skip the second half.
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process needs root to start";
    // The same program run by another user is not ours to count.
    const fs::path theirs = path() / "VazeWake";
    fs::copy_file("/bin/sleep", theirs);
    // Others need search permission on the temporary folder to execute the copy inside it.
    fs::permissions(path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const pid_t child =
        VedeRirurTest::startProgram({theirs.string(), "60"}, {.user = std::pair<uid_t, gid_t>(65534, 65534)});
    ASSERT_GT(child, 0);
    // Wait until the child runs the program, then ask.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The child's comm shows VazeWake only after exec. Polling it therefore keeps the
            // question from being asked before the program runs.
            QFile comm(QStringLiteral("/proc/%1/comm").arg(child));
            return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "VazeWake";
        },
        5000))
        << "the child runs the program";
    // The process name matches, but its owner differs, so it must not count.
    EXPECT_FALSE(isRunning(VazeSuiteApp::vazeWake, asker));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// When the app's bus name is owned, launch should call Activate on the exported object instead of
// starting a program.
TEST_F(VazeSuiteRegistryTest, LaunchActivatesARunningApplication) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    QDBusConnection asker = bus.connect(QStringLiteral("asker"));
    QDBusConnection owner = bus.connect(QStringLiteral("owner"));
    ActivationRecorder recorder;
    ASSERT_TRUE(owner.registerObject(QStringLiteral("/com/zivureror/vazekill"), &recorder,
                                     QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(owner.registerService(QStringLiteral("com.zivureror.VazeKill")));
    EXPECT_TRUE(launch(VazeSuiteApp::vazeKill, asker));
    // The call arrives asynchronously, so the test waits up to 5 s for the count. The check after
    // the wait also catches a second activation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.activations == 1; }, 5000))
        << "the running app activated";
    EXPECT_EQ(recorder.activations, 1);
}

TEST_F(VazeSuiteRegistryTest, LaunchRunsTheInstalledEntryWithoutAShell) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    QDBusConnection asker = bus.connect(QStringLiteral("asker"));
    const fs::path out = path() / "arguments.txt";
    const fs::path recorder = path() / "recorder";
    // The script writes each argument on its own line to a .tmp file and then renames it. The poll
    // below therefore never sees a half-written file.
    std::ofstream(recorder) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                            << out.string() << ".tmp' && mv '" << out.string() << ".tmp' '" << out.string()
                            << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    // Value-level escapes first (\\ for one backslash), then the Exec quoting (\$ inside quotes).
    const fs::path entry =
        installEntry(path() / "data", VazeSuiteApp::vazeNet,
                     "\"" + recorder.string() + "\" \"two words\" \";\" \"\\\\$(touch x)\" %U");
    // When desktop-file-validate is installed, the entry must pass it. This shows that the quoting
    // under test is valid desktop-entry syntax.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {q(entry)});
        ASSERT_TRUE(validate.waitForFinished());
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    // The working directory is noted so the test can check that no shell ran $(touch x) there.
    const fs::path cwd = fs::current_path();
    EXPECT_TRUE(launch(VazeSuiteApp::vazeNet, asker));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(out); }, 5000)) << "the installed entry ran";
    // Each argument arrives whole. The quoted two words stay one argument, the ; and $(touch x)
    // are literal text, and %U expands to nothing because no URL was given.
    EXPECT_EQ(VedeRirurTest::readFile(out), "two words\n;\n$(touch x)\n");
    EXPECT_FALSE(fs::exists(cwd / "x"));
    EXPECT_FALSE(fs::exists(path() / "x"));

    // An entry whose program is missing fails at once.
    installEntry(path() / "data", VazeSuiteApp::vazeDB, "/nonexistent/vazedb");
    // An entry whose program does not exist makes launch return false, not true.
    EXPECT_FALSE(launch(VazeSuiteApp::vazeDB, asker));
    // Broken quoting: nothing to run.
    installEntry(path() / "data", VazeSuiteApp::vazeGit, "\"/bin/true");
    EXPECT_FALSE(launch(VazeSuiteApp::vazeGit, asker));
    // Neither running nor installed.
    EXPECT_FALSE(launch(VazeSuiteApp::vazeMail, asker));
}

#include "VazeSuiteTest.moc"
