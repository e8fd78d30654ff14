/*
 * Checks the colour sampler, which asks the screenshot portal or shows an overlay on each screen
 * built from a capture function. The tests drive it through pick, cancel and destruction and
 * record completions with a recorder. Each completion must run later from the event loop, exactly
 * once, with a colour or with nothing. They also check that a second pick ends the first, that a
 * portal that cannot pick falls back to overlays, and that overlays are gone once a pick ends.
 */
#include "platform/VazeScreenColorSampler.h"

#include "platform/VazeScreenColorOverlay.h"

#include "CompletionRecorder.h"
#include "PrivateSessionBus.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace VevoZov;
using namespace std::chrono_literals;

namespace {

using Calls = VedeRirurTest::CompletionRecorder<VazeSampledColor>;

// One colour over a capture the size of the screen's logical geometry, so any point clicked yields
// that colour.
QImage solidCapture(QScreen* screen, QRgb rgb) {
    QImage image(screen->geometry().size(), QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

// Turns the portal off so that pick goes straight to the overlays built from the given capture.
VazeScreenColorSamplerOptions overlayOnly(std::function<QImage(QScreen*)> capture) {
    VazeScreenColorSamplerOptions options;
    options.usePortal = false;
    options.capture = std::move(capture);
    return options;
}

// Processes events for up to 30 seconds until the condition holds, giving deferred completions
// time to run.
bool settle(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 30000);
}

TEST(VazeScreenColorSampler, OverlayOnEveryScreenPicksTheClickedPixelLater) {
    VazeScreenColorSampler sampler(
        overlayOnly([](QScreen* s) { return solidCapture(s, qRgb(255, 169, 92)); }));
    Calls calls;
    sampler.pick(calls.completion());
    const auto overlays = sampler.overlays();
    EXPECT_EQ(overlays.size(), QGuiApplication::screens().size());
    ASSERT_FALSE(overlays.empty());
    EXPECT_TRUE(overlays.front()->isVisible());

    QTest::mouseClick(overlays.front(), Qt::LeftButton, {}, QPoint(12, 12));
    // Nothing is recorded right after the click, because the completion is expected only once the
    // event loop runs.
    EXPECT_TRUE(calls.results.empty()) << "the completion ran inside the click's own call";
    ASSERT_TRUE(calls.arrived());
    ASSERT_EQ(calls.results.size(), 1u);
    ASSERT_TRUE(calls.results[0]);
    // Channels become fractions of 255: 255, 169, 92 gives 1, about 0.663 and about 0.361, with
    // alpha 1.
    EXPECT_EQ(*calls.results[0], (VazeSampledColor{1, 169 / 255.0, 92 / 255.0, 1}));
    // Once the pick ends, its overlays are gone and the sampler no longer reports picking.
    EXPECT_TRUE(sampler.overlays().empty());
    EXPECT_FALSE(sampler.isPicking());
}

TEST(VazeScreenColorSampler, EveryWayOfEndingAPickCallsItsCompletionOnceWithNothing) {
    struct Case {
        const char* name;
        std::function<void(VazeScreenColorSampler&, std::unique_ptr<VazeScreenColorSampler>&)> end;
    };
    // Four ways to end a pick: the two overlay gestures, an explicit cancel, and destroying the
    // sampler mid-pick.
    const Case cases[] = {
        {"escape", [](auto& s, auto&) { QTest::keyClick(s.overlays().front(), Qt::Key_Escape); }},
        {"right click",
         [](auto& s, auto&) { QTest::mouseClick(s.overlays().front(), Qt::RightButton, {}, QPoint(5, 5)); }},
        {"cancel()", [](auto& s, auto&) { s.cancel(); }},
        {"sampler destroyed", [](auto&, auto& owner) { owner.reset(); }},
    };
    for (const Case& c : cases) {
        auto sampler = std::make_unique<VazeScreenColorSampler>(
            overlayOnly([](QScreen* s) { return solidCapture(s, qRgb(1, 2, 3)); }));
        Calls calls;
        sampler->pick(calls.completion());
        // end receives both the sampler and its owning pointer so that the destruction case can
        // reset it; after a reset, the overlay check below is skipped.
        c.end(*sampler, sampler);
        EXPECT_TRUE(calls.results.empty()) << c.name << ": completion ran synchronously";
        EXPECT_TRUE(calls.arrived()) << c.name;
        // Running pending events once more means a second, late completion would show up as an
        // extra result.
        QTest::qWait(0);
        EXPECT_EQ(calls.results, (std::vector<std::optional<VazeSampledColor>>{std::nullopt})) << c.name;
        if (sampler) {
            EXPECT_TRUE(sampler->overlays().empty()) << c.name;
        }
    }
}

TEST(VazeScreenColorSampler, ASecondPickEndsTheOpenOneWithNothingAndTakesOver) {
    VazeScreenColorSampler sampler(overlayOnly([](QScreen* s) { return solidCapture(s, qRgb(0, 0, 255)); }));
    Calls first;
    Calls second;
    sampler.pick(first.completion());
    // The second pick ends the first with nothing, but only later; meanwhile new overlays again
    // cover every screen.
    sampler.pick(second.completion());
    EXPECT_TRUE(first.results.empty());
    EXPECT_EQ(sampler.overlays().size(), QGuiApplication::screens().size());
    QTest::mouseClick(sampler.overlays().front(), Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_TRUE(settle([&] { return !first.results.empty() && !second.results.empty(); }));
    EXPECT_EQ(first.results, (std::vector<std::optional<VazeSampledColor>>{std::nullopt}));
    // qRgb(0, 0, 255) becomes 0, 0, 1 with alpha 1, and the first pick still received only
    // nothing.
    EXPECT_EQ(second.results, (std::vector<std::optional<VazeSampledColor>>{VazeSampledColor{0, 0, 1, 1}}));
}

TEST(VazeScreenColorSampler, NoCaptureOfAnyScreenEndsThePickWithNothing) {
    // Every capture is a null image, so no overlay can be built and the pick ends with nothing,
    // still not inside pick().
    VazeScreenColorSampler sampler(overlayOnly([](QScreen*) { return QImage(); }));
    Calls calls;
    sampler.pick(calls.completion());
    EXPECT_TRUE(calls.results.empty());
    ASSERT_TRUE(calls.arrived());
    EXPECT_EQ(calls.results, (std::vector<std::optional<VazeSampledColor>>{std::nullopt}));
}

TEST(VazeScreenColorSampler, APortalThatCannotPickIsPassedOverForTheOverlay) {
    VedeRirurTest::PrivateSessionBus bus;
    if (!bus.isConnected())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    QString first;
    bus.startHelper(QStringLiteral(VEDERIRUR_FAKE_SCREENSHOT_PORTAL), {QStringLiteral("noreply")}, &first);
    ASSERT_EQ(first, QStringLiteral("ready"));
    // Turns the portal back on, pointed at the private bus with a 300 ms reply timeout, so the
    // helper that never replies is given up quickly.
    auto options = overlayOnly([](QScreen* s) { return solidCapture(s, qRgb(9, 9, 9)); });
    options.usePortal = true;
    options.bus = bus.connection();
    options.portalReplyTimeout = 300ms;
    VazeScreenColorSampler sampler(options);
    Calls calls;
    sampler.pick(calls.completion());
    // The portal is asked first; overlays appear only after its call times out.
    EXPECT_TRUE(sampler.overlays().empty()) << "the overlay showed before the portal was asked";
    ASSERT_TRUE(settle([&] { return !sampler.overlays().empty(); }));
    EXPECT_TRUE(calls.results.empty());
    QTest::keyClick(sampler.overlays().front(), Qt::Key_Escape);
    ASSERT_TRUE(calls.arrived());
    EXPECT_EQ(calls.results, (std::vector<std::optional<VazeSampledColor>>{std::nullopt}));
}

TEST(VazeScreenColorSampler, ASecondPickWhileThePortalIsAskedClosesTheOpenRequest) {
    VedeRirurTest::PrivateSessionBus bus;
    if (!bus.isConnected())
        GTEST_SKIP() << "dbus-daemon could not start a private bus";
    QString first;
    QProcess& portal =
        bus.startHelper(QStringLiteral(VEDERIRUR_FAKE_SCREENSHOT_PORTAL), {QStringLiteral("silent")}, &first);
    ASSERT_EQ(first, QStringLiteral("ready"));
    // usePortal is left at its default and the helper never responds; the null captures give the
    // overlays nothing to show.
    VazeScreenColorSamplerOptions options;
    options.bus = bus.connection();
    options.capture = [](QScreen*) { return QImage(); };
    VazeScreenColorSampler sampler(options);
    Calls open;
    sampler.pick(open.completion());
    // At once: the portal's reply to the first call has not been read yet, yet its request is closed.
    Calls next;
    sampler.pick(next.completion());
    EXPECT_TRUE(open.results.empty());
    ASSERT_TRUE(open.arrived());
    // Only the first pick ends with nothing, and its portal request is closed on the helper.
    EXPECT_EQ(open.results, (std::vector<std::optional<VazeSampledColor>>{std::nullopt}));
    QByteArray output;
    EXPECT_TRUE(settle([&] { return (output += portal.readAll()).contains("closed /"); }));
    EXPECT_TRUE(next.results.empty());
    // The second pick is still waiting on the silent portal, so only cancel ends it.
    sampler.cancel();
    ASSERT_TRUE(next.arrived());
}

} // namespace
