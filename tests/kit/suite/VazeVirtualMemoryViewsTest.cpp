/*
 * Tests the virtual memory header pill and gauge card against summaries built from a base of 16 GB
 * physical with 8 GB used at "normal" pressure, with pools, swap or another pressure level layered
 * on by small builders. A fixture builds each card with the cyan accent and the pulse app as its
 * source, collects the card's feedback strings and shows it at 640 pixels wide. Each test finds
 * child controls by object name and checks their text, colour, visibility or fill width. Several
 * tests then change the summary or language on a live card to check that its labels update.
 */
#include "PrivateSessionBus.h"
#include "SuiteTestSupport.h"
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "suite/VazeSuiteCommandBus.h"
#include "suite/VazeSuiteViewParts.h"
#include "suite/VazeVirtualMemoryGaugeCard.h"
#include "suite/VazeVirtualMemoryHeaderPill.h"

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurTest::findControl;

namespace {

// Decimal gigabyte, so 8 * GB prints as "8.00 GB" and 1000 bytes prints as "1.0 KB" in the
// expectations below.
constexpr std::int64_t GB = 1'000'000'000;

// The summary the tests treat as standby: the card shows "0 B (Standby)", a success-coloured
// "STANDBY" badge and no third badge.
VazeVirtualMemorySummary base() {
    VazeVirtualMemorySummary s;
    s.physicalTotalBytes = 16 * GB;
    s.physicalUsedBytes = 8 * GB;
    s.pressureLevel = QStringLiteral("normal");
    return s;
}

// One active pool that reports 8 GB virtual on 2 GB of disk; the two names come out joined as
// "Fast, Archive" in the pools detail.
VazeVirtualMemorySummary withPools(VazeVirtualMemorySummary s) {
    s.activeDiskPoolCount = 1;
    s.diskPoolVirtualBytes = 8 * GB;
    s.diskPoolActualDiskBytes = 2 * GB;
    s.diskPoolNames = {QStringLiteral("Fast"), QStringLiteral("Archive")};
    return s;
}

// 2 GB of swap with 0.5 GB used; added to the pools this gives the "2.50 GB / 10.00 GB (25%)"
// virtual line.
VazeVirtualMemorySummary withSwap(VazeVirtualMemorySummary s) {
    s.swapTotalBytes = 2 * GB;
    s.swapUsedBytes = GB / 2;
    return s;
}

// Stores the level text exactly as given; the "Critical" case relies on this to show that matching
// is case-sensitive.
VazeVirtualMemorySummary pressured(VazeVirtualMemorySummary s, const char* level) {
    s.pressureLevel = QLatin1String(level);
    return s;
}

QString textOf(const QWidget* root, const QString& name) {
    return findControl<VazeSuiteTextLine>(root, name)->text();
}

QColor colorOf(const QWidget* root, const QString& name) {
    return findControl<VazeSuiteTextLine>(root, name)->color();
}

class VazeVirtualMemoryViewsTest : public VevoZovTest::SuiteEnvironment {
protected:
    // Builds a shown card; the feedback callback appends each reported text to feedback_, and a
    // null bus leaves the card with no command bus.
    std::unique_ptr<VazeVirtualMemoryGaugeCard> card(const VazeVirtualMemorySummary& summary,
                                                     VazeLanguage language = VazeLanguage::en,
                                                     VazeSuiteCommandBus* bus = nullptr) {
        auto c = std::make_unique<VazeVirtualMemoryGaugeCard>(
            summary, language, VazeSuiteColors::cyan(), VazeSuiteApp::vazePulse,
            [this](const QString& text) { feedback_.append(text); }, nullptr, bus);
        // heightForWidth returns a non-positive value when the card has no height-for-width
        // layout, so the size hint's height is used in that case.
        c->resize(640, c->heightForWidth(640) > 0 ? c->heightForWidth(640) : c->sizeHint().height());
        c->show();
        return c;
    }
    // Every feedback text that any card built by card() reports, in order, across the whole test.
    QStringList feedback_;
};

} // namespace

// Each case fixes the pill's ink and symbol and the card's badge colour and texts, so the
// precedence between pressure, pools and swap is checked in one place.
TEST_F(VazeVirtualMemoryViewsTest, PillAndCardColoursTitlesAndBadgesInBothLanguages) {
    struct Case {
        const char* name;
        VazeVirtualMemorySummary summary;
        QColor pill;
        const char* symbol;
        QColor card;
        const char* badgeEN;
        const char* badgeTR;
    };
    // "critical" turns the pill red but keeps the pool symbol; "warning" tints only the pill while
    // the card stays success-coloured on standby; swap alone makes the card active in the accent
    // colour.
    const Case cases[] = {
        {"critical beats pools", pressured(withPools(base()), "critical"), VazeGlassTokens::danger(),
         "externaldrive.badge.timemachine", VazeGlassTokens::danger(), "ACTIVE", "AÇIK"},
        {"pools", withPools(base()), VazeSuiteColors::violet(), "externaldrive.badge.timemachine",
         VazeSuiteColors::violet(), "ACTIVE", "AÇIK"},
        {"warning alone", pressured(base(), "warning"), VazeGlassTokens::warning(), "memorychip",
         VazeGlassTokens::success(), "STANDBY", "HAZIR"},
        {"swap only", withSwap(base()), VazeSuiteColors::cyan(), "memorychip", VazeSuiteColors::cyan(),
         "ACTIVE", "AÇIK"},
        {"nothing", base(), VazeSuiteColors::cyan(), "memorychip", VazeGlassTokens::success(), "STANDBY",
         "HAZIR"},
        {"Critical is another word", pressured(base(), "Critical"), VazeSuiteColors::cyan(), "memorychip",
         VazeGlassTokens::success(), "STANDBY", "HAZIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int taps = 0;
        // The tap callback only counts calls, so a single click must call it exactly once.
        VazeVirtualMemoryHeaderPill pill(c.summary, VazeLanguage::en, [&] { ++taps; });
        EXPECT_EQ(pill.colors().ink, c.pill);
        EXPECT_EQ(pill.symbol(), QLatin1String(c.symbol));
        pill.click();
        EXPECT_EQ(taps, 1);

        auto en = card(c.summary);
        auto* badge = findControl<VazeSuiteCapsule>(en.get(), QStringLiteral("statusBadge"));
        EXPECT_EQ(badge->label(), QString::fromUtf8(c.badgeEN));
        EXPECT_EQ(badge->colors().ink, c.card);
        // The virtual value text keeps the primary text colour in every case; only the badge and
        // the bar's leading colour follow the state.
        EXPECT_EQ(colorOf(en.get(), QStringLiteral("virtualValue")), VazeGlassTokens::textPrimary());
        EXPECT_EQ(findControl<VazeSuiteGaugeBar>(en.get(), QStringLiteral("virtualBar"))->leadingColor(),
                  c.card);
        auto tr = card(c.summary, VazeLanguage::tr);
        EXPECT_EQ(findControl<VazeSuiteCapsule>(tr.get(), QStringLiteral("statusBadge"))->label(),
                  QString::fromUtf8(c.badgeTR));
    }

    // Nothing active: "ON" after the word; otherwise the summary's badge text.
    EXPECT_EQ(VazeVirtualMemoryHeaderPill::title(base(), VazeLanguage::en), QStringLiteral("VM ON"));
    // The Turkish title keeps the untranslated "ON" suffix.
    EXPECT_EQ(VazeVirtualMemoryHeaderPill::title(base(), VazeLanguage::tr),
              QStringLiteral("Sanal Bellek ON"));
    EXPECT_EQ(VazeVirtualMemoryHeaderPill::title(withSwap(base()), VazeLanguage::en),
              QStringLiteral("VM: ") + withSwap(base()).compactBadgeText());
    // With a null tap handler the pill is built only to read its Turkish tooltip.
    VazeVirtualMemoryHeaderPill pill(base(), VazeLanguage::tr, nullptr);
    EXPECT_EQ(pill.toolTip(), QStringLiteral("Sanal Bellek aktif — VazeRAM ile yönetmek için tıklayın"));
}

TEST_F(VazeVirtualMemoryViewsTest, GaugeTextsAndBars) {
    auto standby = card(base());
    EXPECT_EQ(textOf(standby.get(), QStringLiteral("physicalValue")),
              QStringLiteral("8.00 GB / 16.00 GB (50%)"));
    EXPECT_EQ(textOf(standby.get(), QStringLiteral("virtualValue")), QStringLiteral("0 B (Standby)"));
    auto standbyTR = card(base(), VazeLanguage::tr);
    EXPECT_EQ(textOf(standbyTR.get(), QStringLiteral("virtualValue")), QStringLiteral("0 B (Boşta)"));
    EXPECT_EQ(textOf(standbyTR.get(), QStringLiteral("physicalTitle")), QStringLiteral("Fiziksel RAM"));
    // With nothing active the third badge stays hidden.
    EXPECT_TRUE(findControl(standby.get(), QStringLiteral("thirdBadge"))->isHidden());

    // A fraction of 0 still draws a stub of 4; above 1 the whole bar.
    struct Bar {
        double fraction;
        qreal width;
    };
    // Negative and NaN fractions fall back to the 4-pixel stub like 0; 0.5 of 200 gives 100 and
    // both 1 and 1.5 give the full 200.
    for (const Bar& b :
         {Bar{0, 4}, Bar{-2, 4}, Bar{std::nan(""), 4}, Bar{0.5, 100}, Bar{1.5, 200}, Bar{1, 200}})
        EXPECT_EQ(VazeSuiteGaugeBar::fillWidth(VazeSuiteGaugeBar::Rule::stub, b.fraction, 200), b.width)
            << b.fraction;
    auto* virtualBar = findControl<VazeSuiteGaugeBar>(standby.get(), QStringLiteral("virtualBar"));
    // The standby virtual bar has nothing used, so it shows the stub.
    EXPECT_EQ(virtualBar->shownFillWidth(), 4);
    auto* physicalBar = findControl<VazeSuiteGaugeBar>(standby.get(), QStringLiteral("physicalBar"));
    // 8 of 16 GB fills half the physical bar's own width.
    EXPECT_EQ(physicalBar->shownFillWidth(), physicalBar->width() / 2.0);
    EXPECT_EQ(physicalBar->leadingColor(), VazeSuiteColors::cyan()) << "the accent colour";

    VazeVirtualMemorySummary active = withSwap(withPools(base()));
    // With VazeRAM not running, the third badge shows the effective total: 16 GB physical plus 8
    // GB pool plus 2 GB swap gives 26.00 GB.
    active.isVazeRAMRunning = false;
    auto c = card(active);
    // 0.5 + 2 of 2 + 8 GB.
    EXPECT_EQ(textOf(c.get(), QStringLiteral("virtualValue")), QStringLiteral("2.50 GB / 10.00 GB (25%)"));
    auto* third = findControl<VazeSuiteCapsule>(c.get(), QStringLiteral("thirdBadge"));
    EXPECT_FALSE(third->isHidden());
    EXPECT_EQ(third->label(), QStringLiteral("Effective: 26.00 GB"));
    active.isVazeRAMRunning = true;
    // setSummary updates the same badge object in place, so the pointer taken earlier still sees
    // the new label.
    c->setSummary(active);
    EXPECT_EQ(third->label(), QStringLiteral("VazeRAM Live"));
    EXPECT_EQ(third->colors().ink, VazeGlassTokens::success());
}

// 495 of 1000 bytes is 49.5%, shown rounded as "50%"; the used part stays in bytes while the total
// switches to "1.0 KB".
TEST_F(VazeVirtualMemoryViewsTest, StatPills) {
    VazeVirtualMemorySummary s = withPools(base());
    s.swapTotalBytes = 1000;
    s.swapUsedBytes = 495;
    s.swapFileCount = 3;
    s.swapEncrypted = true;
    s.frozenAppCount = 2;
    auto c = card(s);
    EXPECT_EQ(textOf(c.get(), QStringLiteral("swapLabel")), QStringLiteral("Swap (3)"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("swapValue")), QStringLiteral("495 B / 1.0 KB"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("swapDetail")), QStringLiteral("50% • Encrypted"));
    EXPECT_EQ(colorOf(c.get(), QStringLiteral("swapValue")), VazeSuiteColors::cyan());
    EXPECT_EQ(textOf(c.get(), QStringLiteral("poolsValue")), QStringLiteral("2.00 GB / 8.00 GB"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("poolsDetail")), QStringLiteral("Fast, Archive"));
    EXPECT_EQ(colorOf(c.get(), QStringLiteral("poolsValue")), VazeSuiteColors::violet());
    EXPECT_EQ(textOf(c.get(), QStringLiteral("disksLabel")), QStringLiteral("Virtual Disk"));
    // No virtual disk field is set, so the disks stat reads "Off" and hides its detail.
    EXPECT_EQ(textOf(c.get(), QStringLiteral("disksValue")), QStringLiteral("Off"));
    EXPECT_TRUE(findControl(c.get(), QStringLiteral("disksDetail"))->isHidden());
    EXPECT_EQ(textOf(c.get(), QStringLiteral("frozenValue")), QStringLiteral("2 frozen"));
    EXPECT_EQ(colorOf(c.get(), QStringLiteral("frozenValue")), VazeGlassTokens::warning());

    // A file count of 0 drops the "(3)" from the label, and the reclaimed bytes show as a "↓ 3.00
    // GB" detail once the card is in Turkish.
    s.swapEncrypted = false;
    s.swapFileCount = 0;
    s.reclaimedFromFrozenBytes = 3 * GB;
    c->setSummary(s);
    c->setLanguage(VazeLanguage::tr);
    EXPECT_EQ(textOf(c.get(), QStringLiteral("swapLabel")), QStringLiteral("Swap"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("swapDetail")), QStringLiteral("50% • Plain"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("disksLabel")), QStringLiteral("Sanal Disk"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("disksValue")), QStringLiteral("Kapalı"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("frozenValue")), QStringLiteral("2 donuk"));
    EXPECT_EQ(textOf(c.get(), QStringLiteral("frozenDetail")), QStringLiteral("↓ 3.00 GB"));

    // No swap configured: no detail, the value muted; nothing frozen: muted too.
    auto plain = card(base());
    EXPECT_TRUE(findControl(plain.get(), QStringLiteral("swapDetail"))->isHidden());
    EXPECT_EQ(colorOf(plain.get(), QStringLiteral("swapValue")), VazeGlassTokens::textSecondary());
    EXPECT_EQ(colorOf(plain.get(), QStringLiteral("frozenValue")), VazeGlassTokens::textMuted());
}

TEST_F(VazeVirtualMemoryViewsTest, ButtonsOnlyWhileVazeRAMIsInstalledAndTheirCommands) {
    // A private session bus keeps the command bus and the registered service away from the real
    // session.
    VedeRirurTest::PrivateSessionBus privateBus;
    ASSERT_TRUE(privateBus.isConnected());
    VazeSuiteCommandBus bus(std::nullopt, privateBus.connection());
    auto c = card(base(), VazeLanguage::en, &bus);
    EXPECT_TRUE(findControl(c.get(), QStringLiteral("actionButtons"))->isHidden());

    installEntry(path() / "data", VazeSuiteApp::vazeRAM, "/bin/true");
    ASSERT_TRUE(privateBus.connection().registerService(bundleIdentifier(VazeSuiteApp::vazeRAM)));
    // Hiding and showing the card again makes it notice the newly installed and registered VazeRAM
    // before the check that follows.
    c->hide();
    c->show();
    EXPECT_FALSE(findControl(c.get(), QStringLiteral("actionButtons"))->isHidden());
    auto* thaw = findControl<VazeButton>(c.get(), QStringLiteral("thawButton"));
    // The thaw button stays hidden until the summary reports frozen apps, and its text carries the
    // count.
    EXPECT_TRUE(thaw->isHidden());
    VazeVirtualMemorySummary frozen = base();
    frozen.frozenAppCount = 2;
    c->setSummary(frozen);
    EXPECT_FALSE(thaw->isHidden());
    EXPECT_EQ(thaw->text(), QStringLiteral("Thaw (2)"));

    // Both buttons are clicked, but only Smart Offload reports feedback; the command queued for
    // VazeRAM is the disk lab request from the pulse app.
    findControl<VazeButton>(c.get(), QStringLiteral("smartOffloadButton"))->click();
    findControl<VazeButton>(c.get(), QStringLiteral("diskLabButton"))->click();
    EXPECT_EQ(feedback_, QStringList{QStringLiteral("Triggered VazeRAM Smart RAM Offload")})
        << "the disk lab never reports";
    const auto pending = bus.peekPendingCommand(VazeSuiteApp::vazeRAM, QDateTime::currentDateTimeUtc(), 25);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->kind, VazeSuiteCommandKind::ramOpenDiskLab);
    EXPECT_EQ(pending->sourceApp, VazeSuiteApp::vazePulse);
}

TEST_F(VazeVirtualMemoryViewsTest, HeaderInOneRowWhenItFitsElseStacked) {
    installEntry(path() / "data", VazeSuiteApp::vazeRAM, "/bin/true");
    auto c = card(withSwap(base()));
    c->show();
    // Resizes the card, forces the layout and reports whether the action buttons start at or below
    // the badges' bottom edge, meaning the header has stacked.
    const auto placeAt = [&](int width) {
        c->resize(width, c->heightForWidth(width));
        c->layout()->activate();
        const QWidget* badges = findControl(c.get(), QStringLiteral("titleBadges"));
        const QWidget* buttons = findControl(c.get(), QStringLiteral("actionButtons"));
        return buttons->geometry().top() >= badges->geometry().bottom();
    };
    // 900 pixels fits badges and buttons in one row; 330 pixels forces the stacked layout.
    EXPECT_FALSE(placeAt(900));
    EXPECT_TRUE(placeAt(330));
}
