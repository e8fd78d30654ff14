#include "foundation/VazeGlobalHotkeyManager.h"

#include "platform/VazeX11KeyGrabber.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

using namespace VevoZov;

namespace {

const VazeHotkeyDescriptor kStudioChord{*vazeCarbonKeyCode("T"), VazeHotkeyDescriptor::cmdOptionFlag};
const VazeHotkeyDescriptor kSamplerChord{*vazeCarbonKeyCode("P"), VazeHotkeyDescriptor::cmdOptionFlag};
constexpr std::uint16_t kSuperAlt = XCB_MOD_MASK_4 | XCB_MOD_MASK_1;
constexpr int kWaitMs = 15000;

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Counts the runs of an action and whether each ran on the GUI thread.
struct Runs {
    int count = 0;
    bool allOnGuiThread = true;
    VazeGlobalHotkeyManager::Action action() {
        return [this] {
            ++count;
            allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread();
        };
    }
};

TEST(VazeGlobalHotkeyManagerTest, WithoutX11RegistrationAnswersNothing) {
    if (x11Connection())
        GTEST_SKIP() << "runs where the application has no X11 connection";
    VazeGlobalHotkeyManager manager;
    Runs runs;
    EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), std::nullopt);
    EXPECT_EQ(manager.registerHotkey(kSamplerChord, runs.action()), std::nullopt);
    manager.unregister(1);
    manager.unregisterAll();
    EXPECT_EQ(runs.count, 0);
}

// Sees every key event of the connection before the managers do (the last filter installed runs first).
class KeyEventWatcher : public QAbstractNativeEventFilter {
public:
    KeyEventWatcher() { qApp->installNativeEventFilter(this); }
    ~KeyEventWatcher() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t" &&
            (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7F) == XCB_KEY_PRESS)
            presses.push_back(static_cast<xcb_key_press_event_t*>(message)->detail);
        return false;
    }
    std::vector<xcb_keycode_t> presses;
};

// Real presses through xdotool on the Xvfb display of the kit_tests_under_x11 entry. Super+Alt+P on a
// second manager is the marker: once its action ran, every earlier press has been handled.
class VazeGlobalHotkeyManagerX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11Connection()) {
            if (qEnvironmentVariableIsSet("VEDERIRUR_REQUIRE_X11"))
                FAIL() << "no X11 connection although this run is meant to have one";
            GTEST_SKIP() << "needs an X11 display; runs in the kit_tests_under_x11 entry";
        }
        marker_ = std::make_unique<VazeGlobalHotkeyManager>();
        ASSERT_TRUE(marker_->registerHotkey(kSamplerChord, markerRuns_.action()));
    }

    void TearDown() override {
        for (const char* lock : locksOn_)
            xdotool({"key", lock});
        locksOn_.clear();
    }

    static bool xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

    static xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(x11Connection());
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return code;
    }

    // The modifier and lock state the server holds now.
    static std::uint16_t serverModifierState() {
        xcb_connection_t* c = x11Connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        const std::uint16_t mask = reply ? reply->mask : 0;
        std::free(reply);
        return mask;
    }

    void turnLockOn(const char* key) {
        ASSERT_TRUE(xdotool({"key", key}));
        locksOn_.push_back(key);
    }

    // Presses `chord` and then the marker, and waits for the marker's action.
    void pressAndSettle(const QString& chord) {
        const int before = markerRuns_.count;
        ASSERT_TRUE(xdotool({"key", chord}));
        ASSERT_TRUE(xdotool({"key", "super+alt+p"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return markerRuns_.count > before; }, kWaitMs))
            << "the marker chord never arrived";
        EXPECT_EQ(markerRuns_.count, before + 1);
    }

    // A press delivered straight to the native event filters, as Qt delivers one read from the server.
    static void injectKey(std::uint8_t type, xcb_keycode_t keycode, std::uint16_t state,
                          xcb_timestamp_t time) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = keycode;
        event.state = state;
        event.time = time;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
    }

    Runs markerRuns_;
    std::unique_ptr<VazeGlobalHotkeyManager> marker_;
    std::vector<const char*> locksOn_;
};

TEST_F(VazeGlobalHotkeyManagerX11Test, PressRunsTheActionOnceOnTheGuiThreadWhateverLockIsOn) {
    VazeGlobalHotkeyManager manager;
    Runs runs;
    ASSERT_EQ(manager.registerHotkey(kStudioChord, runs.action()), 1u);
    const struct {
        const char* name;
        std::vector<const char*> locks;
        std::uint16_t lockMask;
    } cases[] = {
        {"no lock", {}, 0},
        {"Num Lock", {"Num_Lock"}, XCB_MOD_MASK_2},
        {"Caps Lock", {"Caps_Lock"}, XCB_MOD_MASK_LOCK},
        {"Num Lock and Caps Lock", {"Num_Lock", "Caps_Lock"}, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* lock : c.locks)
            turnLockOn(lock);
        EXPECT_EQ(serverModifierState() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), c.lockMask);
        const int before = runs.count;
        pressAndSettle("super+alt+t");
        EXPECT_EQ(runs.count, before + 1);
        TearDown();
    }
    // A chord with another modifier is not this hotkey.
    pressAndSettle("super+alt+shift+t");
    pressAndSettle("alt+t");
    EXPECT_EQ(runs.count, 4);
    EXPECT_TRUE(runs.allOnGuiThread);
    EXPECT_TRUE(markerRuns_.allOnGuiThread);
}

TEST_F(VazeGlobalHotkeyManagerX11Test, HoldingTheChordRunsItOnce) {
    VazeGlobalHotkeyManager manager;
    Runs runs;
    ASSERT_TRUE(manager.registerHotkey(kStudioChord, runs.action()));
    const xcb_keycode_t t = keycodeOf(XK_t);
    KeyEventWatcher watcher;
    ASSERT_TRUE(xdotool({"keydown", "super+alt+t"}));
    // Held down, the server repeats the key; wait until it has, several times.
    const bool repeated = QTest::qWaitFor(
        [&] { return std::count(watcher.presses.begin(), watcher.presses.end(), t) >= 4; }, kWaitMs);
    ASSERT_TRUE(xdotool({"keyup", "super+alt+t"}));
    ASSERT_TRUE(repeated) << "the server did not auto-repeat the held key";
    pressAndSettle("Escape");
    EXPECT_EQ(runs.count, 1);
    // Released, the next press counts again.
    pressAndSettle("super+alt+t");
    EXPECT_EQ(runs.count, 2);
}

TEST_F(VazeGlobalHotkeyManagerX11Test, ChordHeldByAnotherClientIsRefusedAndLeavesNothingGrabbed) {
    const auto startHelper = [](std::uint16_t modifiers, bool exact) {
        auto helper = std::make_unique<QProcess>();
        QStringList arguments{QString::number(XK_t), QString::number(modifiers)};
        if (exact)
            arguments << "exact";
        helper->start(X11_KEY_GRAB_HELPER, arguments);
        EXPECT_TRUE(helper->waitForStarted());
        EXPECT_TRUE(QTest::qWaitFor([&] { return helper->canReadLine(); }, kWaitMs));
        return std::make_pair(std::move(helper), helper->readLine().trimmed());
    };
    const auto stopHelper = [](QProcess& helper) {
        helper.closeWriteChannel();
        EXPECT_TRUE(helper.waitForFinished());
    };

    VazeGlobalHotkeyManager manager;
    Runs runs;
    {
        // The other client holds only the Num Lock variant: the variants granted before the refusal are
        // undone.
        auto [other, answer] = startHelper(kSuperAlt | XCB_MOD_MASK_2, true);
        ASSERT_EQ(answer, "grabbed");
        EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), std::nullopt);
        stopHelper(*other);
    }
    {
        // Every variant is free again: a second client gets all of them, and the manager is refused once
        // more.
        auto [other, answer] = startHelper(kSuperAlt, false);
        EXPECT_EQ(answer, "grabbed");
        EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), std::nullopt);
        pressAndSettle("super+alt+t");
        EXPECT_EQ(runs.count, 0);
        stopHelper(*other);
    }
    // The refused identifiers 1 and 2 are used up.
    EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), 3u);
    pressAndSettle("super+alt+t");
    EXPECT_EQ(runs.count, 1);
}

TEST_F(VazeGlobalHotkeyManagerX11Test, AfterUnregisterOrDestructionAPressRunsNothing) {
    enum class Removal {
        unregister,
        unregisterAll,
        destruction
    };
    for (const Removal removal : {Removal::unregister, Removal::unregisterAll, Removal::destruction}) {
        SCOPED_TRACE(static_cast<int>(removal));
        auto manager = std::make_unique<VazeGlobalHotkeyManager>();
        Runs runs;
        const auto id = manager->registerHotkey(kStudioChord, runs.action());
        ASSERT_TRUE(id);
        pressAndSettle("super+alt+t");
        ASSERT_EQ(runs.count, 1);
        if (removal == Removal::unregister)
            manager->unregister(*id);
        else if (removal == Removal::unregisterAll)
            manager->unregisterAll();
        else
            manager.reset();
        pressAndSettle("super+alt+t");
        EXPECT_EQ(runs.count, 1);
    }
}

TEST_F(VazeGlobalHotkeyManagerX11Test, IdentifiersCountUpNeverRepeatAndRunOut) {
    VazeGlobalHotkeyManager manager;
    Runs runs;
    EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), 1u);
    // The same chord again is refused, like any taken chord; an unknown key and an empty action too.
    EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), std::nullopt);
    EXPECT_EQ(manager.registerHotkey({0x37, VazeHotkeyDescriptor::cmdOptionFlag}, runs.action()),
              std::nullopt);
    EXPECT_EQ(manager.registerHotkey({*vazeCarbonKeyCode("F5"), 0x900}, {}), std::nullopt);
    EXPECT_EQ(manager.registerHotkey({*vazeCarbonKeyCode("F5"), 0x900}, runs.action()), 5u);
    // The marker's chord belongs to the other manager of this process.
    EXPECT_EQ(manager.registerHotkey(kSamplerChord, runs.action()), std::nullopt);
    manager.unregister(99);
    manager.unregisterAll();
    EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), 7u);

    manager.unregisterAll();
    manager.setNextIDForTesting(std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(manager.registerHotkey(kStudioChord, runs.action()), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(manager.registerHotkey({*vazeCarbonKeyCode("F5"), 0x900}, runs.action()), std::nullopt);
    manager.unregisterAll();
    EXPECT_EQ(manager.registerHotkey({*vazeCarbonKeyCode("F5"), 0x900}, runs.action()), std::nullopt);
}

TEST_F(VazeGlobalHotkeyManagerX11Test, ActionIsLookedUpWhenItRunsNotWhenTheKeyIsPressed) {
    const xcb_keycode_t t = keycodeOf(XK_t);
    ASSERT_NE(t, 0);
    VazeGlobalHotkeyManager manager;
    Runs runs;
    const auto id = manager.registerHotkey(kStudioChord, runs.action());
    ASSERT_TRUE(id);

    injectKey(XCB_KEY_PRESS, t, kSuperAlt, 1000);
    EXPECT_EQ(runs.count, 0) << "the action must not run inside the event filter";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs.count, 1);
    // A second press without a release in between is auto-repeat.
    injectKey(XCB_KEY_PRESS, t, kSuperAlt | XCB_MOD_MASK_LOCK, 1040);
    // Without detectable auto-repeat a repeat is a release and a press with the same time.
    injectKey(XCB_KEY_RELEASE, t, kSuperAlt, 1080);
    injectKey(XCB_KEY_PRESS, t, kSuperAlt, 1080);
    injectKey(XCB_KEY_RELEASE, t, kSuperAlt, 1100);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs.count, 1);

    injectKey(XCB_KEY_PRESS, t, kSuperAlt, 2000);
    injectKey(XCB_KEY_RELEASE, t, kSuperAlt, 2050);
    manager.unregister(*id);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs.count, 1);

    // A press still queued when its manager is destroyed runs nothing.
    auto doomed = std::make_unique<VazeGlobalHotkeyManager>();
    ASSERT_TRUE(doomed->registerHotkey(kStudioChord, runs.action()));
    injectKey(XCB_KEY_PRESS, t, kSuperAlt, 3000);
    injectKey(XCB_KEY_RELEASE, t, kSuperAlt, 3050);
    doomed.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs.count, 1);
}

} // namespace
