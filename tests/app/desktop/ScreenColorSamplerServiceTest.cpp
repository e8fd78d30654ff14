/*
 * Tests ScreenColorSamplerService in two ways. First, a fake screenshot portal on a private
 * session bus gives a scripted answer, which must come back as a clamped colour or as nothing.
 * Second, on a real X server with the portal turned off, the service's own overlays are clicked,
 * or sent Escape, over a window of known colours. Through the Calls recorder, each pick must
 * report once, never inside pickColor, and on the GUI thread. The X11 fixture waits until the
 * window's pixels are really on screen before any pick, so captures see the painted blocks.
 */
#include "desktop/ScreenColorSamplerService.h"

#include "platform/VazeScreenColorOverlay.h"

#include "CompletionRecorder.h"
#include "PrivateSessionBus.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace VedeRirurCore;
using namespace std::chrono_literals;

namespace {

using Calls = VedeRirurTest::CompletionRecorder<ColorValue>;

// Each case passes its behaviour words to the fake portal as arguments. The expected optional is
// empty where the portal cancels, reports no colour or stays silent. The nan/inf/-inf case expects
// 0, 1, 0: nan becomes 0, +inf is clamped to 1 and -inf to 0.
TEST(ScreenColorSamplerService, PortalAnswersBecomeClampedColourValues) {
    struct Case {
        QStringList behaviour;
        std::optional<ColorValue> expected;
    };
    const Case cases[] = {
        {{"color", "1", "0.663", "0.361"}, ColorValue(1, 0.663, 0.361, 1)},
        // A wide-gamut colour reported beyond sRGB comes back clamped into 0...1.
        {{"color", "1.3", "-0.2", "0.5"}, ColorValue(1, 0, 0.5, 1)},
        {{"color", "nan", "inf", "-inf"}, ColorValue(0, 1, 0, 1)},
        {{"cancel"}, std::nullopt},
        {{"nocolor"}, std::nullopt},
        // Took the request, never answered: the pick ends with nothing after the response timeout.
        {{"silent"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString name = c.behaviour.join(QLatin1Char(' '));
        // Each case gets a new bus, so one case's fake portal cannot answer another case's
        // request. A skip here ends the whole test, not just this case.
        VedeRirurTest::PrivateSessionBus bus;
        if (!bus.isConnected())
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
        QString first;
        // first receives the helper's first line of output, which must be ready before any request
        // is sent.
        bus.startHelper(QStringLiteral(VEDERIRUR_FAKE_SCREENSHOT_PORTAL), c.behaviour, &first);
        ASSERT_EQ(first, QStringLiteral("ready"));
        VevoZov::VazeScreenColorSamplerOptions options;
        options.bus = bus.connection();
        // This bounds the silent case: with no response within 500 ms, the pick ends with nothing.
        options.portalResponseTimeout = 500ms;
        // Capture returns an empty image, so a colour in the result can only have come from the
        // portal.
        options.capture = [](QScreen*) { return QImage(); }; // the overlay must not be what answers
        ScreenColorSamplerService service(options);
        Calls calls;
        service.pickColor(calls.completion());
        // Nothing is recorded right after pickColor returns, so the completion must be deferred.
        // arrived() then waits for the first result, and qWait(0) runs pending events so that a
        // second call would show up in the size check.
        EXPECT_TRUE(calls.results.empty()) << qPrintable(name) << ": completion ran inside pickColor";
        ASSERT_TRUE(calls.arrived()) << qPrintable(name);
        QTest::qWait(0);
        ASSERT_EQ(calls.results.size(), 1u) << qPrintable(name);
        EXPECT_EQ(calls.results[0], c.expected) << qPrintable(name);
        EXPECT_TRUE(calls.onGuiThread) << qPrintable(name);
    }
}

// A window of solid blocks of known colours above a band of hues.
class KnownColoursWindow : public QWidget {
public:
    // Eight opaque colours, one per block across the top half. Tests compare the low 24 bits of a
    // picked colour with an entry here.
    static constexpr std::array<QRgb, 8> kBlocks{
        qRgb(0xFF, 0x3B, 0x30), qRgb(0xFF, 0x95, 0x00), qRgb(0xFF, 0xCC, 0x00), qRgb(0x34, 0xC7, 0x59),
        qRgb(0x00, 0xC7, 0xBE), qRgb(0x00, 0x7A, 0xFF), qRgb(0x58, 0x56, 0xD6), qRgb(0xAF, 0x52, 0xDE)};

    explicit KnownColoursWindow(QSize size) {
        setWindowTitle(QStringLiteral("Known colours"));
        setFixedSize(size);
    }
    // Integer division would leave white columns at the right unless the width is a multiple of
    // eight, which the fixture's sizing ensures.
    int blockWidth() const { return width() / static_cast<int>(kBlocks.size()); }
    int blockHeight() const { return height() / 2; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (std::size_t i = 0; i < kBlocks.size(); ++i)
            painter.fillRect(static_cast<int>(i) * blockWidth(), 0, blockWidth(), blockHeight(),
                             QColor(kBlocks[i]));
        // The lower half is a hue sweep in 60-degree steps from red back to red (step 6 gives 360
        // % 360 = 0). A black gradient up to alpha 150 darkens it downward, so it has no flat
        // areas. Picks compare only against the top half.
        QLinearGradient hues(0, 0, width(), 0);
        for (int step = 0; step <= 6; ++step)
            hues.setColorAt(step / 6.0, QColor::fromHsv((step * 60) % 360, 230, 250));
        painter.fillRect(0, blockHeight(), width(), height() - blockHeight(), hues);
        QLinearGradient shade(0, blockHeight(), 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 150));
        painter.fillRect(0, blockHeight(), width(), height() - blockHeight(), shade);
    }
};

// Picks on a real X server (run under Xvfb by the app_tests_under_x11_* entries).
class ScreenColorSamplerServiceX11Test : public ::testing::Test {
protected:
    // Off X11 the test skips, unless VEDERIRUR_REQUIRE_X11 is set; then the missing server is a
    // failure.
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            if (qEnvironmentVariableIsSet("VEDERIRUR_REQUIRE_X11"))
                FAIL() << "not on X11 although this run is meant to be";
            GTEST_SKIP() << "needs an X server: runs under Xvfb in the app_tests_under_x11_* entries";
        }
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        window_ = std::make_unique<KnownColoursWindow>(
            QSize(available.width() * 3 / 4 / 8 * 8, available.height() * 3 / 5));
        window_->move(available.topLeft() + QPoint(available.width() / 8, available.height() / 8));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // The capture must find the window drawn on the screen, not only mapped.
        const QPoint probe =
            window_->mapToGlobal(QPoint(window_->blockWidth() / 2, window_->blockHeight() / 2));
        // Polls for up to 10 s until the centre of the first block reads back from the screen in
        // its own colour.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return screenPixel(probe) == KnownColoursWindow::kBlocks[0]; }, 10000));
    }

    // Grabs one pixel from the screen holding the global point, in that screen's local
    // coordinates. A failed grab returns 0, which matches no kBlocks entry. Alpha is forced to
    // 0xFF so the result compares with qRgb values.
    static QRgb screenPixel(QPoint global) {
        QScreen* screen = QGuiApplication::screenAt(global);
        const QPoint local = global - screen->geometry().topLeft();
        const QImage grabbed = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        return grabbed.isNull() ? 0 : grabbed.pixel(0, 0) | 0xFF000000u;
    }

    // Returns the sampler's current overlay whose geometry holds the global point, or null if none
    // does, so events go to the overlay under the target.
    VevoZov::VazeScreenColorOverlay* overlayAt(ScreenColorSamplerService& service, QPoint global) {
        for (auto* overlay : service.sampler().overlays())
            if (overlay->geometry().contains(global))
                return overlay;
        return nullptr;
    }

    // With the portal off, the pick runs through the service's own overlays.
    static VevoZov::VazeScreenColorSamplerOptions withoutPortal() {
        VevoZov::VazeScreenColorSamplerOptions options;
        options.usePortal = false;
        return options;
    }

    std::unique_ptr<KnownColoursWindow> window_;
};

TEST_F(ScreenColorSamplerServiceX11Test, ClicksPickTheExactPixelAtABoundary) {
    ScreenColorSamplerService service(withoutPortal());
    struct Case {
        QPoint inWindow;
        QRgb expected;
    };
    const int edge = window_->blockWidth() * 3; // between the fourth and the fifth block
    // x = edge - 1 is the last column of kBlocks[2] and x = edge the first of kBlocks[3]; with
    // 180-pixel blocks these are 539 and 540. The other two cases are the bottom row of the top
    // half at the left and the top-right pixel, which is kBlocks[7] only because the width divides
    // by eight.
    const Case cases[] = {
        {{edge - 1, 10}, KnownColoursWindow::kBlocks[2]},
        {{edge, 10}, KnownColoursWindow::kBlocks[3]},
        {{0, window_->blockHeight() - 1}, KnownColoursWindow::kBlocks[0]},
        {{window_->width() - 1, 0}, KnownColoursWindow::kBlocks[7]},
    };
    // The same service picks again for each case, once the previous case's completion has arrived.
    for (const Case& c : cases) {
        Calls calls;
        service.pickColor(calls.completion());
        EXPECT_TRUE(calls.results.empty()) << "completion ran inside pickColor";
        const QPoint global = window_->mapToGlobal(c.inWindow);
        auto* overlay = overlayAt(service, global);
        ASSERT_TRUE(overlay);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay));
        QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->mapFromGlobal(global));
        ASSERT_TRUE(calls.arrived());
        ASSERT_TRUE(calls.results[0]) << c.inWindow.x() << "," << c.inWindow.y();
        // The alpha byte of the QRgb is masked off, so only the RGB part is compared with
        // hexUInt32.
        EXPECT_EQ(calls.results[0]->hexUInt32(), c.expected & 0xFFFFFF)
            << c.inWindow.x() << "," << c.inWindow.y();
        EXPECT_TRUE(calls.results[0]->isOpaque());
    }
}

TEST_F(ScreenColorSamplerServiceX11Test, EscapeCancelsWithNothing) {
    ScreenColorSamplerService service(withoutPortal());
    Calls calls;
    service.pickColor(calls.completion());
    const auto overlays = service.sampler().overlays();
    ASSERT_FALSE(overlays.empty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlays.front()));
    QTest::keyClick(overlays.front(), Qt::Key_Escape);
    // The key click itself must not run the completion; the empty result only arrives afterwards.
    EXPECT_TRUE(calls.results.empty());
    ASSERT_TRUE(calls.arrived());
    EXPECT_EQ(calls.results, (std::vector<std::optional<ColorValue>>{std::nullopt}));
    // Overlays close after the completion, so the test polls until the list is empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.sampler().overlays().empty(); }));
}

// The same through the X server itself: the pointer moved and clicked, and Escape pressed, by xdotool, so
// the overlay must really be on top and hold the keyboard focus under the window manager.
TEST_F(ScreenColorSamplerServiceX11Test, RealPointerAndKeyboardEvents) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    // Counts a run as successful only if xdotool exits with code 0 within 10 s.
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.start(xdotool, arguments);
        return process.waitForFinished(10000) && process.exitCode() == 0;
    };
    ScreenColorSamplerService service(withoutPortal());

    // One pixel inside kBlocks[6], four pixels down from the top.
    const QPoint global = window_->mapToGlobal(QPoint(window_->blockWidth() * 6 + 1, 4));
    Calls picked;
    service.pickColor(picked.completion());
    auto* overlay = overlayAt(service, global);
    ASSERT_TRUE(overlay);
    // Waits for the overlay to be active, not just exposed, since the real key press later goes to
    // the focused window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(overlay));
    // xdotool speaks device pixels.
    const QPoint device = (QPointF(global) * overlay->devicePixelRatioF()).toPoint();
    ASSERT_TRUE(run({QStringLiteral("mousemove"), QString::number(device.x()), QString::number(device.y()),
                     QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(picked.arrived());
    ASSERT_TRUE(picked.results[0]);
    EXPECT_EQ(picked.results[0]->hexUInt32(), KnownColoursWindow::kBlocks[6] & 0xFFFFFF);

    Calls cancelled;
    // A second pick on the same service, cancelled by a real Escape key.
    service.pickColor(cancelled.completion());
    ASSERT_FALSE(service.sampler().overlays().empty());
    ASSERT_TRUE(QTest::qWaitForWindowActive(overlayAt(service, global)));
    ASSERT_TRUE(run({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(cancelled.arrived());
    EXPECT_EQ(cancelled.results, (std::vector<std::optional<ColorValue>>{std::nullopt}));
}

// Writes the overlay with its loupe over the window to $VEDERIRUR_SCREENSHOT_DIR/colour-sampler.png.
TEST_F(ScreenColorSamplerServiceX11Test, Screenshot) {
    const QString folder = qEnvironmentVariable("VEDERIRUR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set VEDERIRUR_SCREENSHOT_DIR to write the screenshot";
    ScreenColorSamplerService service(withoutPortal());
    Calls calls;
    service.pickColor(calls.completion());
    const QPoint target = window_->mapToGlobal(QPoint(window_->blockWidth() * 5, window_->blockHeight() - 3));
    auto* overlay = overlayAt(service, target);
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay));
    QTest::mouseMove(overlay, overlay->mapFromGlobal(target));
    // loupeRect stays invalid until the overlay has handled the move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->loupeRect().isValid(); }));
    const QRect frame = window_->frameGeometry().translated(-overlay->geometry().topLeft());
    // Crops to the window frame, loupe and hint in overlay coordinates. The area is widened by 32
    // pixels left, right and below and by 24 above, then clipped to the overlay.
    const QRect shown =
        frame.united(overlay->loupeRect()).united(overlay->hintRect()).adjusted(-32, -24, 32, 32) &
        overlay->rect();
    ASSERT_TRUE(overlay->grab(shown).save(QDir(folder).filePath(QStringLiteral("colour-sampler.png"))));
    // Ends the pick so no overlay stays open after the test.
    QTest::keyClick(overlay, Qt::Key_Escape);
    ASSERT_TRUE(calls.arrived());
}

} // namespace
