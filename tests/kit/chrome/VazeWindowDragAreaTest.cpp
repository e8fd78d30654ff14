/*
 * Tests the drag area that stands in for a titlebar: the mapping of desktop setting strings to
 * double-click actions, the double-click action itself, that a single click does nothing, and
 * reading the setting through GSettings. A double click asks the reader for the action at that
 * moment, so each test can inject its own choice. The X11 tests drag and double click through the
 * window manager and run only when one is present.
 */
#include "chrome/VazeWindowDragArea.h"

#include "platform/VazeDesktopSettings.h"

#include "ChromeTestSupport.h"

#include <QSignalSpy>
#include <QVBoxLayout>

#undef signals
#include <gio/gio.h>

#include <memory>
#include <optional>

using namespace VevoZov;

namespace {

// A 500 by 300 window with a 52-pixel drag area across its top, shown on construction.
struct DragWindow {
    DragWindow() {
        window.resize(500, 300);
        auto* layout = new QVBoxLayout(&window);
        area = new VazeWindowDragArea(&window);
        area->setFixedHeight(52);
        layout->addWidget(area);
        layout->addStretch(1);
        window.show();
    }
    QWidget window;
    VazeWindowDragArea* area;
};

} // namespace

TEST(VazeWindowDragArea, DesktopValuesMapToActions) {
    struct Case {
        std::optional<QString> value;
        VazeTitlebarDoubleClickAction expected;
    };
    // Only exact lower-case values choose another action; "Minimize", "menu", an empty string and
    // a missing value all fall back to maximise.
    const Case cases[] = {
        {std::nullopt, VazeTitlebarDoubleClickAction::maximize},
        {QStringLiteral("toggle-maximize"), VazeTitlebarDoubleClickAction::maximize},
        {QStringLiteral("minimize"), VazeTitlebarDoubleClickAction::minimize},
        {QStringLiteral("none"), VazeTitlebarDoubleClickAction::none},
        {QStringLiteral("lower"), VazeTitlebarDoubleClickAction::lower},
        {QStringLiteral("Minimize"), VazeTitlebarDoubleClickAction::maximize},
        {QStringLiteral("menu"), VazeTitlebarDoubleClickAction::maximize},
        {QString(), VazeTitlebarDoubleClickAction::maximize},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vazeTitlebarDoubleClickAction(c.value), c.expected)
            << qPrintable(c.value.value_or("(none)"));
}

TEST(VazeWindowDragArea, DoubleClickRunsTheChosenAction) {
    struct Case {
        const char* name;
        VazeTitlebarDoubleClickAction action;
        bool maximized;
        bool minimized;
    };
    const Case cases[] = {
        {"maximize", VazeTitlebarDoubleClickAction::maximize, true, false},
        {"minimize", VazeTitlebarDoubleClickAction::minimize, false, true},
        {"none", VazeTitlebarDoubleClickAction::none, false, false},
    };
    for (const Case& c : cases) {
        DragWindow w;
        // Counting calls shows that the reader is called exactly once per double click, not once
        // when it is set.
        int reads = 0;
        w.area->setDoubleClickActionReader([&] {
            ++reads;
            return c.action;
        });
        QTest::mouseDClick(w.area, Qt::LeftButton, {}, QPoint(200, 20));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.window.isMaximized() == c.maximized; })) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.window.isMinimized() == c.minimized; })) << c.name;
        EXPECT_EQ(reads, 1) << c.name << ": the setting is read at the double click";
    }
}

TEST(VazeWindowDragArea, SecondDoubleClickRestoresAndFullScreenIsLeftAlone) {
    DragWindow w;
    w.area->setDoubleClickActionReader([] { return VazeTitlebarDoubleClickAction::maximize; });
    QTest::mouseDClick(w.area, Qt::LeftButton, {}, QPoint(200, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.isMaximized(); }));
    // A second double click on a maximised window restores it rather than maximising it again.
    QTest::mouseDClick(w.area, Qt::LeftButton, {}, QPoint(200, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.isMaximized(); }));
    w.window.showFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.isFullScreen(); }));
    // In full screen a double click must change nothing: the window stays full screen and is not
    // maximised.
    QTest::mouseDClick(w.area, Qt::LeftButton, {}, QPoint(200, 20));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.window.isFullScreen());
    EXPECT_FALSE(w.window.isMaximized());
}

TEST(VazeWindowDragArea, AClickAloneNeitherMovesNorZooms) {
    DragWindow w;
    int reads = 0;
    w.area->setDoubleClickActionReader([&] {
        ++reads;
        return VazeTitlebarDoubleClickAction::maximize;
    });
    // A single click emits no move start and never reads the double-click action.
    QSignalSpy moves(w.area, &VazeWindowDragArea::windowMoveStarted);
    const QPoint before = w.window.pos();
    QTest::mouseClick(w.area, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(w.window.pos(), before);
    EXPECT_FALSE(w.window.isMaximized());
}

TEST(VazeWindowDragArea, ReadsTheDesktopsGSettingsChoice) {
    // An in-memory GSettings backend, set before this process first touches GSettings.
    qputenv("GSETTINGS_BACKEND", "memory");
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.wm.preferences", TRUE) : nullptr;
    // Without the schema the lookup fails, so the test is skipped rather than failed.
    if (!schema)
        GTEST_SKIP() << "the GNOME window-manager schema is not installed (gsettings-desktop-schemas)";
    g_settings_schema_unref(schema);
    // The backend starts empty, so the schema's default value is what is read.
    EXPECT_EQ(VazeDesktopSettings::titlebarDoubleClickAction(), QStringLiteral("toggle-maximize"));
    GSettings* settings = g_settings_new("org.gnome.desktop.wm.preferences");
    ASSERT_TRUE(g_settings_set_string(settings, "action-double-click-titlebar", "minimize"));
    EXPECT_EQ(VazeDesktopSettings::titlebarDoubleClickAction(), QStringLiteral("minimize"));
    // The key is reset so that later tests in the same process read the default again.
    g_settings_reset(settings, "action-double-click-titlebar");
    g_object_unref(settings);
}

TEST(VazeWindowDragAreaX11Test, DragMovesTheWindowThroughTheWindowManager) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    DragWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy moves(w.area, &VazeWindowDragArea::windowMoveStarted);
    const QPoint before = w.window.frameGeometry().topLeft();
    ASSERT_TRUE(VevoZovTest::xdotoolDrag(w.window.windowHandle(), w.area->mapToGlobal(QPoint(250, 26)),
                                         QPoint(140, 90)));
    EXPECT_EQ(moves.count(), 1);
    // The window manager moves the window from where the drag began (the pointer past the threshold).
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.frameGeometry().topLeft().y() - before.y() >= 85; }))
        << "window stayed at " << w.window.frameGeometry().topLeft().y();
    const QPoint moved = w.window.frameGeometry().topLeft() - before;
    EXPECT_NEAR(moved.y(), 90, 3);
    // The lower bound allows the 15-pixel lag plus a 3-pixel tolerance.
    EXPECT_GE(moved.x(), 140 - 15 - 3);
    EXPECT_LE(moved.x(), 140 + 3);
}

TEST(VazeWindowDragAreaX11Test, DoubleClickMaximisesAndASecondRestores) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    DragWindow w;
    w.area->setDoubleClickActionReader([] { return VazeTitlebarDoubleClickAction::maximize; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    const QRect normal = w.window.geometry();
    // The second argument asks xdotool for two clicks, giving a real double click through the
    // window manager.
    ASSERT_TRUE(VevoZovTest::xdotoolClick(w.area->mapToGlobal(QPoint(250, 26)), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.isMaximized(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.window.width() > normal.width(); }));
    ASSERT_TRUE(VevoZovTest::xdotoolClick(w.area->mapToGlobal(QPoint(250, 26)), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.isMaximized(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.window.geometry().size() == normal.size(); }));
}
