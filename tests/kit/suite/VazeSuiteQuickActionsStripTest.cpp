/*
 * Tests the quick-actions strip, a row of capsule chips that send commands to sibling suite
 * applications through a VazeSuiteCommandBus on a private session bus. The fixture installs
 * desktop entries under the test's data folder and builds a strip for a given current application,
 * language and compact flag. It records every feedback text the strip reports, and finds a chip by
 * the raw value of its command kind. The tests cover which chips show for installed siblings,
 * counts and emphasis driven by the frozen-app and problematic counts, the compact form, and the
 * feedback for sent, launched, not-installed and failed commands.
 */
#include "PrivateSessionBus.h"
#include "SuiteTestSupport.h"
#include "WidgetTestSupport.h"

#include "design/VazeGlassTokens.h"
#include "suite/VazeSuiteCommandBus.h"
#include "suite/VazeSuiteQuickActionsStrip.h"
#include "suite/VazeSuiteViewParts.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// A summary with only the frozen count set and every other field left at its default.
VazeVirtualMemorySummary frozen(std::int64_t count) {
    VazeVirtualMemorySummary summary;
    summary.frozenAppCount = count;
    return summary;
}

// A kill status with only the problematic count set.
VazeKillLiveStatus problematic(std::int64_t count) {
    VazeKillLiveStatus status;
    status.problematicCount = count;
    return status;
}

// The labels of the chips the strip shows, in the strip's order.
QStringList labels(const VazeSuiteQuickActionsStrip& strip) {
    QStringList shown;
    for (const VazeSuiteCapsule* chip : strip.shownChips())
        shown.append(chip->label());
    return shown;
}

class VazeSuiteQuickActionsStripTest : public VevoZovTest::SuiteEnvironment {
protected:
    void SetUp() override {
        SuiteEnvironment::SetUp();
        ASSERT_TRUE(privateBus_.isConnected());
        // Each test gets its own command bus on the private session bus. If that bus did not
        // connect, SetUp stops at the assert before creating it.
        bus_ = std::make_unique<VazeSuiteCommandBus>(std::nullopt, privateBus_.connection());
    }

    // /bin/true starts and exits at once, so an entry is installed without a program that keeps
    // running.
    void install(VazeSuiteApp app, const std::string& exec = "/bin/true") {
        installEntry(path() / "data", app, exec);
    }

    std::unique_ptr<VazeSuiteQuickActionsStrip> strip(VazeSuiteApp current, bool compact = false,
                                                      VazeLanguage language = VazeLanguage::en) {
        // The strip starts without a summary or status. Every feedback text is appended to
        // feedback_, so the tests can compare the whole sequence or its last entry.
        return std::make_unique<VazeSuiteQuickActionsStrip>(
            current, std::nullopt, std::nullopt, language, compact,
            [this](const QString& text) { feedback_.append(text); }, nullptr, bus_.get());
    }

    VazeSuiteCapsule* chip(VazeSuiteQuickActionsStrip& strip, VazeSuiteCommandKind kind) {
        // A chip is found by the raw value of its command kind, whether or not it is shown.
        return VedeRirurTest::findControl<VazeSuiteCapsule>(&strip, rawValue(kind));
    }

    VedeRirurTest::PrivateSessionBus privateBus_;
    std::unique_ptr<VazeSuiteCommandBus> bus_;
    QStringList feedback_;
};

} // namespace

TEST_F(VazeSuiteQuickActionsStripTest, GroupsOfInstalledSiblingsOnly) {
    install(VazeSuiteApp::vazeRAM);
    auto ramHost = strip(VazeSuiteApp::vazeRAM);
    // The strip leaves out its own application's chips, so with only VazeRAM installed nothing is
    // left. The strip also takes no space.
    EXPECT_TRUE(ramHost->isEmpty());
    EXPECT_TRUE(labels(*ramHost).isEmpty());
    EXPECT_EQ(ramHost->sizeHint(), QSize(0, 0));

    // Installed later: seen at the next input change or show.
    install(VazeSuiteApp::vazeKill);
    // The strip has not been told about VazeKill; showing it makes it look at the installed
    // entries again.
    ramHost->show();
    EXPECT_FALSE(ramHost->isEmpty());
    EXPECT_EQ(labels(*ramHost), (QStringList{QStringLiteral("Kill Frozen"), QStringLiteral("Target Window"),
                                             QStringLiteral("Quick Kill HUD"), QStringLiteral("24h Usage")}));

    install(VazeSuiteApp::vazePulse);
    auto pulseHost = strip(VazeSuiteApp::vazePulse);
    // From VazePulse's strip, VazeRAM's two chips come first, then VazeKill's four. No Thaw chip
    // appears because there is no summary.
    EXPECT_EQ(labels(*pulseHost),
              (QStringList{QStringLiteral("Smart RAM Offload"), QStringLiteral("Virtual Disk Lab"),
                           QStringLiteral("Kill Frozen"), QStringLiteral("Target Window"),
                           QStringLiteral("Quick Kill HUD"), QStringLiteral("24h Usage")}));
    // Tooltips carry the help texts.
    EXPECT_EQ(chip(*pulseHost, VazeSuiteCommandKind::ramSmartOffload)->toolTip(),
              QStringLiteral("Trigger VazeRAM smart memory offload in the background"));
}

TEST_F(VazeSuiteQuickActionsStripTest, CountsEmphasisAndCompactForm) {
    for (const VazeSuiteApp app : {VazeSuiteApp::vazeRAM, VazeSuiteApp::vazeKill, VazeSuiteApp::vazePulse})
        install(app);
    auto s = strip(VazeSuiteApp::vazeNet);
    s->show();
    VazeSuiteCapsule* thaw = chip(*s, VazeSuiteCommandKind::ramThawAll);
    VazeSuiteCapsule* kill = chip(*s, VazeSuiteCommandKind::killAllFrozen);
    // The Thaw chip exists but stays hidden until a summary reports frozen apps.
    EXPECT_TRUE(thaw->isHidden()) << "no summary";
    // An ampersand is text, not a keyboard shortcut.
    VazeSuiteCapsule* thermals = chip(*s, VazeSuiteCommandKind::pulseOpenThermalsPower);
    // Shortcut empty: the "&" is shown as text rather than taken as a mnemonic.
    EXPECT_EQ(thermals->label(), QStringLiteral("Thermals & Fan"));
    EXPECT_TRUE(thermals->shortcut().isEmpty());
    s->setVMSummary(frozen(0));
    // A count of zero still hides it.
    EXPECT_TRUE(thaw->isHidden());
    s->setVMSummary(frozen(3));
    EXPECT_FALSE(thaw->isHidden());
    // The count is appended to the label, and the chip turns to warning ink.
    EXPECT_EQ(thaw->label(), QStringLiteral("Thaw Apps (3)"));
    EXPECT_EQ(thaw->colors().ink, VazeGlassTokens::warning());
    s->setLanguage(VazeLanguage::tr);
    // The count carries over into the Turkish label.
    EXPECT_EQ(thaw->label(), QStringLiteral("Donukları Uyandır (3)"));
    s->setLanguage(VazeLanguage::en);

    // Kill Frozen with a count is the one emphasised chip: white ink, stronger fill and border.
    EXPECT_EQ(kill->label(), QStringLiteral("Kill Frozen"));
    // Without a count the Kill chip keeps its plain fill, with an alpha of about 0.14.
    EXPECT_NEAR(kill->colors().fill.alphaF(), 0.14, 0.01);
    s->setKillStatus(problematic(2));
    EXPECT_EQ(kill->label(), QStringLiteral("Kill Frozen (2)"));
    // With a problem count the chip switches to white ink, a 0.3 fill alpha and a 0.65 border
    // alpha.
    EXPECT_EQ(kill->colors().ink, QColor(Qt::white));
    EXPECT_NEAR(kill->colors().fill.alphaF(), 0.3, 0.01);
    EXPECT_NEAR(kill->colors().border.alphaF(), 0.65, 0.01);
    s->setKillStatus(problematic(0));
    EXPECT_EQ(kill->label(), QStringLiteral("Kill Frozen"));
    // Back to zero, the emphasis goes and the ink returns to the danger colour.
    EXPECT_EQ(kill->colors().ink, VazeGlassTokens::danger());

    // Compact: three chips fewer, no title, no background, smaller chips.
    const int fullHeight = kill->sizeHint().height();
    // At 1400 pixels wide the chips end well before the right edge, so the point checked below
    // lies on the strip's own surface.
    s->resize(1400, s->sizeHint().height());
    const QImage full = VedeRirurTest::renderOnGround(s.get(), 1);
    // Nine chips for three installed siblings viewed from VazeNet.
    EXPECT_EQ(labels(*s).size(), 9);
    s->setCompact(true);
    // Three of the nine are dropped, and the count on Thaw survives the switch.
    EXPECT_EQ(labels(*s), (QStringList{QStringLiteral("Smart RAM Offload"), QStringLiteral("Thaw Apps (3)"),
                                       QStringLiteral("Kill Frozen"), QStringLiteral("Target Window"),
                                       QStringLiteral("Quick Kill HUD"), QStringLiteral("Pulse HUD")}));
    EXPECT_TRUE(VedeRirurTest::findControl(s.get(), QStringLiteral("stripTitle"))->isHidden());
    EXPECT_LT(kill->sizeHint().height(), fullHeight);
    // The bar's surface shows at its right end, past the chips; the compact row leaves the ground there.
    s->resize(1400, s->sizeHint().height());
    const QImage compact = VedeRirurTest::renderOnGround(s.get(), 1);
    const QPoint corner(1390, 2);
    // At (1390, 2) the full strip paints its background and the compact one leaves the ground
    // showing, so the two renders differ there.
    EXPECT_NE(full.pixelColor(corner), compact.pixelColor(corner));
}

TEST_F(VazeSuiteQuickActionsStripTest, ChipsSendThroughTheBusAndReportTheOutcome) {
    QDBusConnection connection = privateBus_.connection();
    // VazeRAM runs (this test owns its bus name); VazePulse is installed and started by the command.
    install(VazeSuiteApp::vazeRAM);
    // Owning VazeRAM's bus name makes the strip treat VazeRAM as running, so the command is left
    // for it rather than launching it.
    ASSERT_TRUE(connection.registerService(bundleIdentifier(VazeSuiteApp::vazeRAM)));
    const fs::path out = path() / "pulse.jsonl";
    // Wraps each Exec part in double quotes so paths with spaces stay one argument.
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    // VazePulse's Exec runs the helper in listen mode on the private bus; the helper writes each
    // command it collects as a line to pulse.jsonl.
    install(VazeSuiteApp::vazePulse, quoted(VEDERIRUR_SUITE_COMMAND_HELPER) + " listen VazePulse --bus " +
                                         quoted(privateBus_.address().toStdString()) + " --out " +
                                         quoted(out.string()));
    install(VazeSuiteApp::vazeKill);
    auto s = strip(VazeSuiteApp::vazeMixer);

    chip(*s, VazeSuiteCommandKind::ramSmartOffload)->click();
    EXPECT_EQ(feedback_, QStringList{QStringLiteral("Sent Smart RAM Offload to VazeRAM")});
    // The command waits in VazeRAM's command file; the last argument is how old, in seconds, it
    // may be and still count.
    const auto pending = bus_->peekPendingCommand(VazeSuiteApp::vazeRAM, QDateTime::currentDateTimeUtc(), 25);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->kind, VazeSuiteCommandKind::ramSmartOffload);
    // The sender recorded is the strip's own application, VazeMixer.
    EXPECT_EQ(pending->sourceApp, VazeSuiteApp::vazeMixer);
    EXPECT_TRUE(QFileInfo(bus_->commandFilePath(VazeSuiteApp::vazeRAM)).fileName() ==
                QStringLiteral("vazeram-cmd.json"));

    // Installed, not running: its Exec starts it, and it collects the command.
    ASSERT_FALSE(isRunning(VazeSuiteApp::vazePulse, connection));
    chip(*s, VazeSuiteCommandKind::pulseOpenThermalsPower)->click();
    EXPECT_EQ(feedback_.last(), QStringLiteral("Opening VazePulse Thermals & Power"));
    // Waits up to 15 seconds for the first full line, the sign that the launched helper collected
    // the command.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return VedeRirurTest::readFile(out).find('\n') != std::string::npos; }, 15000))
        << "the started app wrote the command it collected";
    const auto received =
        VazeSuiteCommandEnvelope::fromJSON(QByteArray::fromStdString(VedeRirurTest::readFile(out)).trimmed());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->kind, VazeSuiteCommandKind::pulseOpenThermalsPower);
    EXPECT_EQ(received->sourceApp, VazeSuiteApp::vazeMixer);
    // The helper's PID is looked up by its bus name and the helper is sent SIGTERM, so it does not
    // outlive the test.
    const auto helper = connection.interface()->servicePid(bundleIdentifier(VazeSuiteApp::vazePulse));
    ASSERT_TRUE(helper.isValid());
    ::kill(static_cast<pid_t>(helper.value()), SIGTERM);

    // Uninstalled behind the strip's back: "not installed", in the strip's language.
    s->setLanguage(VazeLanguage::tr);
    // Only the desktop entry is removed; the strip is not told and finds out when the chip is
    // clicked.
    ASSERT_TRUE(fs::remove(path() / "data" / "applications" / "com.zivureror.vazekill.desktop"));
    chip(*s, VazeSuiteCommandKind::killOpenCrosshair)->click();
    // The message is in Turkish because the language changed before the click.
    EXPECT_EQ(feedback_.last(), QStringLiteral("VazeKill kurulu değil"));
}

TEST_F(VazeSuiteQuickActionsStripTest, AFailedWriteIsNotReportedAsNotInstalled) {
    install(VazeSuiteApp::vazeRAM);
    ASSERT_TRUE(privateBus_.connection().registerService(bundleIdentifier(VazeSuiteApp::vazeRAM)));
    // A file where the command folder belongs.
    const QString commands = bus_->commandsDirectory();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(commands).path()));
    ASSERT_TRUE(QFile(commands).open(QIODevice::WriteOnly));
    auto s = strip(VazeSuiteApp::vazeKill);
    chip(*s, VazeSuiteCommandKind::ramSmartOffload)->click();
    s->setLanguage(VazeLanguage::tr);
    chip(*s, VazeSuiteCommandKind::ramOpenDiskLab)->click();
    // Both clicks report a failed send, not "not installed". Each message is in the language the
    // strip had at the time of its click.
    EXPECT_EQ(feedback_, (QStringList{QStringLiteral("Could not send the command to VazeRAM"),
                                      QStringLiteral("VazeRAM uygulamasına komut gönderilemedi")}));
}

TEST_F(VazeSuiteQuickActionsStripTest, WithoutFeedbackCommandsAreStillSent) {
    install(VazeSuiteApp::vazeRAM);
    ASSERT_TRUE(privateBus_.connection().registerService(bundleIdentifier(VazeSuiteApp::vazeRAM)));
    // Null feedback. frozen(1) makes the Thaw chip visible from the start.
    VazeSuiteQuickActionsStrip s(VazeSuiteApp::vazeKill, frozen(1), std::nullopt, VazeLanguage::en, false,
                                 nullptr, nullptr, bus_.get());
    chip(s, VazeSuiteCommandKind::ramThawAll)->click();
    // The command is written even though there is nothing to report to.
    const auto pending = bus_->peekPendingCommand(VazeSuiteApp::vazeRAM, QDateTime::currentDateTimeUtc(), 25);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->kind, VazeSuiteCommandKind::ramThawAll);
}
