/*
 * Tests the unified titlebar that turns a plain widget into a frameless window with kit-drawn
 * buttons. configure and vazeUnifiedTitlebarWindow attach a single chrome, which then measures its
 * own buttons into metrics and emits metricsChanged only when they really change. Header bars and
 * sidebars placed in the window pick up those metrics as margins. The chrome also reports resize
 * edges near the frame. The X11 tests drive real pointer input through xdotool and only run when a
 * window manager is present.
 */
#include "chrome/VazeUnifiedTitlebar.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "chrome/VazeWindowButtons.h"

#include "ChromeTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

using namespace VevoZov;

namespace {

// Each test gets its own 900 by 600 top-level widget, so the frame and edge positions below are
// fixed numbers.
std::unique_ptr<QWidget> makeWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(900, 600);
    return window;
}

// The kit's buttons sit at x 60 to 72 with bottom 32 and centre 26: leading is 72 + 14 = 86 and
// the sidebar is 32 + 14 = 46.
const VazeUnifiedTitlebarMetrics kStudioMetrics{86, 26, 32, 46, false};

} // namespace

TEST(VazeUnifiedTitlebar, ConfiguresAFramelessWindowWithOneChrome) {
    auto window = makeWindow();
    VazeUnifiedTitlebar* first =
        VazeUnifiedTitlebar::configure(window.get(), VazeUnifiedTitlebarMode::unifiedHeader);
    // Calling configure and then the helper on the same window must return the same chrome, not a
    // second one; the child counts below confirm that only one titlebar and one button row exist.
    VazeUnifiedTitlebar* second = vazeUnifiedTitlebarWindow(window.get());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->findChildren<VazeUnifiedTitlebar*>().size(), 1);
    EXPECT_EQ(window->findChildren<VazeWindowButtons*>().size(), 1);
    EXPECT_EQ(VazeUnifiedTitlebar::of(window.get()), first);
    QWidget unrelated;
    // of only finds a chrome on a window that has been configured, and returns null for any other
    // widget.
    EXPECT_EQ(VazeUnifiedTitlebar::of(&unrelated), nullptr);
}

TEST(VazeUnifiedTitlebar, MeasuresTheKitDrawnButtonsInBothModes) {
    auto window = makeWindow();
    VazeUnifiedTitlebar* chrome =
        VazeUnifiedTitlebar::configure(window.get(), VazeUnifiedTitlebarMode::unifiedHeader);
    window->show();
    EXPECT_EQ(chrome->metrics(), kStudioMetrics);
    // The metrics are also exposed as a Qt property, so property lookups must see the same value
    // as the getter.
    EXPECT_EQ(chrome->property("metrics").value<VazeUnifiedTitlebarMetrics>(), kStudioMetrics);

    QSignalSpy spy(chrome, &VazeUnifiedTitlebar::metricsChanged);
    // Switching the mode on a configured window reuses the existing chrome and emits a single
    // change.
    VazeUnifiedTitlebar::configure(window.get(), VazeUnifiedTitlebarMode::fullHeightSidebar);
    ASSERT_EQ(spy.count(), 1);
    // Centred in a 28-pixel strip: 8 to 20.
    EXPECT_EQ(chrome->metrics(), (VazeUnifiedTitlebarMetrics{86, 14, 20, 34, false}));
    EXPECT_EQ(spy.at(0).at(0).value<VazeUnifiedTitlebarMetrics>(), chrome->metrics());
}

TEST(VazeUnifiedTitlebar, PublishesOnlyRealChanges) {
    auto window = makeWindow();
    VazeUnifiedTitlebar* chrome = vazeUnifiedTitlebarWindow(window.get());
    window->show();
    QSignalSpy spy(chrome, &VazeUnifiedTitlebar::metricsChanged);
    window->resize(1000, 700);
    QCoreApplication::processEvents();
    // A resize keeps the buttons at the leading edge, so the metrics stay equal and nothing is
    // emitted.
    EXPECT_EQ(spy.count(), 0) << "a resize does not move the buttons";

    window->showFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chrome->metrics().isFullScreen; }));
    EXPECT_EQ(chrome->metrics(), (VazeUnifiedTitlebarMetrics{16, 26, 0, 16, true}));
    // In full screen the button row is hidden and the metrics switch to the full-screen margin, 16
    // for both leading and sidebar.
    EXPECT_FALSE(chrome->windowButtons()->isVisible());

    window->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chrome->metrics().isFullScreen; }));
    EXPECT_EQ(chrome->metrics(), kStudioMetrics);
    EXPECT_TRUE(chrome->windowButtons()->isVisible());
    // Every emitted value must be a real measurement; a default-constructed metrics value must
    // never be published on the way between states.
    for (const QList<QVariant>& emitted : spy)
        EXPECT_NE(emitted.at(0).value<VazeUnifiedTitlebarMetrics>(), VazeUnifiedTitlebarMetrics{})
            << "nothing but measurements is published";
}

TEST(VazeUnifiedTitlebar, HiddenCloseButtonLeavesTheOthersToMeasure) {
    auto window = makeWindow();
    VazeUnifiedTitlebar* chrome = vazeUnifiedTitlebarWindow(window.get());
    window->show();
    chrome->windowButtons()->button(VazeWindowButtonKind::close)->hide();
    chrome->windowButtons()->button(VazeWindowButtonKind::minimize)->hide();
    // The maximise button's right edge (72) and bottom (32) alone give the same 86 and 46 as the
    // full row.
    EXPECT_EQ(chrome->measure(), kStudioMetrics) << "the maximise button alone sets the clearance";
    chrome->windowButtons()->button(VazeWindowButtonKind::maximize)->hide();
    // With no visible button, measure falls back to 93, 23 and 37.
    EXPECT_EQ(chrome->measure(), (VazeUnifiedTitlebarMetrics{93, 26, 23, 37, false}));
}

TEST(VazeUnifiedTitlebar, ButtonsStayAboveContentAddedLater) {
    auto window = makeWindow();
    VazeUnifiedTitlebar* chrome = vazeUnifiedTitlebarWindow(window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QLabel(QStringLiteral("content"), window.get());
    content->setAutoFillBackground(true);
    layout->addWidget(content);
    window->show();
    const QPoint closeCentre =
        chrome->windowButtons()->button(VazeWindowButtonKind::close)->geometry().center() +
        chrome->windowButtons()->pos();
    // The content label is added after the chrome and fills the whole window, yet the hit test at
    // the close button's centre must still find the button, so the row is kept above later
    // siblings.
    EXPECT_EQ(window->childAt(closeCentre), chrome->windowButtons()->button(VazeWindowButtonKind::close));
}

TEST(VazeUnifiedTitlebar, ResizeEdgesAlongTheFrame) {
    auto window = makeWindow();
    VazeUnifiedTitlebar* chrome = vazeUnifiedTitlebarWindow(window.get());
    window->show();
    struct Case {
        const char* name;
        QPoint point;
        Qt::Edges edges;
    };
    // The resize band reaches a few pixels inward: 2 from the top and 3 from the right count,
    // while 6 does not. Near a corner the second edge reaches further, so x 890, which is 10 from
    // the right, still adds the right edge at the top. A point outside the window gives no edge.
    const Case cases[] = {
        {"middle", {450, 300}, {}},
        {"left edge", {0, 300}, Qt::LeftEdge},
        {"right edge", {897, 300}, Qt::RightEdge},
        {"top edge", {450, 2}, Qt::TopEdge},
        {"bottom edge", {450, 599}, Qt::BottomEdge},
        {"just inside the band", {450, 6}, {}},
        {"top-left corner", {1, 1}, Qt::TopEdge | Qt::LeftEdge},
        {"top edge near the right corner", {890, 1}, Qt::TopEdge | Qt::RightEdge},
        {"right edge near the bottom", {899, 590}, Qt::RightEdge | Qt::BottomEdge},
        {"outside", {950, 300}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chrome->resizeEdgesAt(c.point), c.edges) << c.name;

    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    // Once maximised, even the frame's own edge gives no resize edge.
    EXPECT_EQ(chrome->resizeEdgesAt({0, 300}), Qt::Edges{}) << "a maximised window does not resize";
    window->showNormal();
    window->setFixedSize(900, 600);
    // A fixed size also disables the edges.
    EXPECT_EQ(chrome->resizeEdgesAt({0, 300}), Qt::Edges{}) << "nor does a fixed-size one";
}

TEST(VazeUnifiedTitlebar, HeaderBarAndSidebarFollowTheMetrics) {
    auto window = makeWindow();
    auto* layout = new QVBoxLayout(window.get());
    auto* header = new VazeUnifiedHeaderBar(window.get());
    auto* sidebar = new QWidget(window.get());
    sidebar->setContentsMargins(4, 5, 6, 7);
    // The sidebar's clearance of 10 is added on top of its own margins and the metric's sidebar
    // value: 5 + 10 + 37 before the chrome exists.
    vazeSidebarTitlebarClearance(sidebar, 10);
    layout->addWidget(header);
    layout->addWidget(sidebar);
    // Before the window has chrome, views read the defaults.
    EXPECT_EQ(header->contentLayout()->contentsMargins(), QMargins(93, 8, 18, 8));
    EXPECT_EQ(sidebar->contentsMargins(), QMargins(4, 5 + 10 + 37, 6, 7));

    VazeUnifiedTitlebar* chrome = vazeUnifiedTitlebarWindow(window.get());
    window->show();
    EXPECT_EQ(header->leadingClearance(), 86);
    EXPECT_EQ(header->contentLayout()->contentsMargins(), QMargins(86, 8, 18, 8));
    // After measuring, the header uses leading 86 and the sidebar adds 46 to its top.
    EXPECT_EQ(sidebar->contentsMargins(), QMargins(4, 5 + 10 + 46, 6, 7));
    EXPECT_GE(header->height(), 52);

    window->showFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chrome->metrics().isFullScreen; }));
    EXPECT_EQ(header->contentLayout()->contentsMargins(), QMargins(16, 8, 18, 8));
    // Full screen switches both views to the margin 16.
    EXPECT_EQ(sidebar->contentsMargins(), QMargins(4, 5 + 10 + 16, 6, 7));
}

TEST(VazeUnifiedTitlebar, HeaderControlsStartRightOfTheButtons) {
    auto window = makeWindow();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new VazeUnifiedHeaderBar(window.get());
    auto* title = new QLabel(QStringLiteral("VedeRirur"), header);
    header->contentLayout()->addWidget(title);
    header->contentLayout()->addStretch(1);
    layout->addWidget(header);
    layout->addStretch(1);
    VazeUnifiedTitlebar* chrome = vazeUnifiedTitlebarWindow(window.get());
    window->show();
    QCoreApplication::processEvents();
    const QRect closeToMax =
        QRect(chrome->windowButtons()->mapTo(window.get(), QPoint(0, 0)), chrome->windowButtons()->size());
    EXPECT_GE(title->mapTo(window.get(), QPoint(0, 0)).x(), closeToMax.right());
    // The title starts exactly at the leading clearance 86, which lies to the right of the whole
    // button row.
    EXPECT_EQ(title->mapTo(window.get(), QPoint(0, 0)).x(), 86);
}

TEST(VazeUnifiedTitlebarX11Test, DraggingAnEdgeResizesTheWindow) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    struct Case {
        const char* name;
        QPoint (*grip)(QSize);
        QPoint delta;
        QSize growth;
    };
    // Each grip point lies inside the resize band. Dragging the left or top edge by a negative
    // delta grows the window by the same amount, because the opposite edge stays put.
    const Case cases[] = {
        {"right edge", [](QSize s) { return QPoint(s.width() - 2, s.height() / 2); }, {80, 0}, {80, 0}},
        {"bottom edge", [](QSize s) { return QPoint(s.width() / 2, s.height() - 2); }, {0, 60}, {0, 60}},
        {"left edge", [](QSize s) { return QPoint(1, s.height() / 2); }, {-70, 0}, {70, 0}},
        {"top edge", [](QSize s) { return QPoint(s.width() / 2, 1); }, {0, -50}, {0, 50}},
        {"bottom-right corner",
         [](QSize s) { return QPoint(s.width() - 2, s.height() - 2); },
         {50, 40},
         {50, 40}},
    };
    for (const Case& c : cases) {
        // A fresh window for each case keeps one case's resize from moving the grip points of the
        // next.
        auto window = makeWindow();
        vazeUnifiedTitlebarWindow(window.get());
        window->move(100, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << c.name;
        const QSize before = window->size();
        ASSERT_TRUE(
            VevoZovTest::xdotoolDrag(window->windowHandle(), window->mapToGlobal(c.grip(before)), c.delta))
            << c.name;
        const QSize expected = before + c.growth;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QSize now = window->size();
            // A 2-pixel tolerance allows for the window manager's rounding of the final size.
            return std::abs(now.width() - expected.width()) <= 2 &&
                   std::abs(now.height() - expected.height()) <= 2;
        })) << c.name
            << ": " << window->width() << "x" << window->height() << ", expected " << expected.width() << "x"
            << expected.height();
        // After the drag the pointer is moved to the centre, where the resize cursor must give way
        // to the arrow again.
        ASSERT_TRUE(VevoZovTest::xdotool(QStringList{QStringLiteral("mousemove")} +
                                         VevoZovTest::xy(window->mapToGlobal(window->rect().center()))));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window->windowHandle()->cursor().shape() == Qt::ArrowCursor;
        })) << c.name
            << ": the content's cursor comes back";
    }
}

TEST(VazeUnifiedTitlebarX11Test, WindowButtonsMinimiseMaximiseAndClose) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    auto window = makeWindow();
    VazeUnifiedTitlebar* chrome = vazeUnifiedTitlebarWindow(window.get());
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto centre = [&](VazeWindowButtonKind kind) {
        QWidget* button = chrome->windowButtons()->button(kind);
        return button->mapToGlobal(button->rect().center());
    };
    const QSize normal = window->size();

    // The first maximise click must grow the window and the second must restore its exact earlier
    // size.
    ASSERT_TRUE(VevoZovTest::xdotoolClick(centre(VazeWindowButtonKind::maximize)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized() && window->width() > normal.width(); }));
    ASSERT_TRUE(VevoZovTest::xdotoolClick(centre(VazeWindowButtonKind::maximize)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isMaximized() && window->size() == normal; }));

    ASSERT_TRUE(VevoZovTest::xdotoolClick(centre(VazeWindowButtonKind::minimize)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }));
    // The window is restored programmatically, since once minimised its buttons cannot be clicked,
    // and it must be exposed again before the close button can be reached.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    ASSERT_TRUE(VevoZovTest::xdotoolClick(centre(VazeWindowButtonKind::close)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
}
