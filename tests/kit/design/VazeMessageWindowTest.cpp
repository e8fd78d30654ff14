#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeDialogStyle.h"
#include "design/VazeFocusRing.h"
#include "design/VazeMessageWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace VevoZov;

namespace {

// The texts come from packs and outside reasons: markup in them is shown, never interpreted.
TEST(VazeMessageWindow, ShowsItsTextsPlainInTheDialogStyle) {
    VazeMessageWindow window(QStringLiteral("VedeRirur"), QStringLiteral("<b>Already</b> running"),
                             QStringLiteral("Try again."), QStringLiteral("OK"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VedeRirur"));
    EXPECT_EQ(window.styleSheet(), VazeDialogStyle::styleSheet());
    for (QLabel* label : window.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(window.heading(), QStringLiteral("<b>Already</b> running"));
    EXPECT_EQ(window.detail(), QStringLiteral("Try again."));
    EXPECT_TRUE(window.button()->isPrimary());
    EXPECT_EQ(window.button()->text(), QStringLiteral("OK"));
}

TEST(VazeMessageWindow, Screenshot) {
    VazeMessageWindow window(
        QStringLiteral("VedeRirur"), QStringLiteral("VedeRirur is already running but does not answer."),
        QStringLiteral("Wait a moment and try again, or end the running VedeRirur in your "
                       "system monitor and start it anew."),
        QStringLiteral("OK"));
    ASSERT_TRUE(VedeRirurTest::saveScreenshots(&window, VedeRirurTest::screenshotFolder(),
                                               QStringLiteral("message-window")));
}

// Each text takes the window's direction whatever script it starts with, as a reader finds its characters
// too: right to left, the first character right of the last, each line starting at the right edge; left to
// right the other way round. The Arabic heading starts with the studio's Latin name.
TEST(VazeMessageWindow, ItsTextsRunInTheWindowsDirection) {
    const struct {
        const char* name;
        Qt::LayoutDirection direction;
        QString heading;
        QString detail;
    } cases[] = {
        {"Arabic", Qt::RightToLeft, QString::fromUtf8("VedeRirur قيد التشغيل بالفعل لكنه لا يستجيب."),
         QString::fromUtf8("انتظر قليلًا ثم حاول مرة أخرى، أو أنهِ VedeRirur العامل من مراقب النظام "
                           "وابدأه من جديد.")},
        {"English", Qt::LeftToRight, QStringLiteral("VedeRirur is already running but does not answer."),
         QStringLiteral(
             "Wait a moment and try again, or end the running VedeRirur in your system monitor and "
             "start it anew.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VazeMessageWindow window(QStringLiteral("VedeRirur"), c.heading, c.detail, QStringLiteral("OK"));
        window.setLayoutDirection(c.direction);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const char* name : {"messageHeading", "messageDetail"}) {
            SCOPED_TRACE(name);
            auto* label = window.findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(label, nullptr);
            QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(label)->textInterface();
            ASSERT_NE(read, nullptr);
            ASSERT_EQ(read->characterCount(), label->text().size());
            const QRect first = read->characterRect(0);
            const QRect last = read->characterRect(read->characterCount() - 1);
            ASSERT_FALSE(first.isEmpty());
            ASSERT_FALSE(last.isEmpty());
            const QRect shown(label->mapToGlobal(QPoint(0, 0)), label->size());
            int leftmost = shown.right();
            int rightmost = shown.left();
            for (int offset = 0; offset < read->characterCount(); ++offset) {
                const QRect box = read->characterRect(offset);
                EXPECT_TRUE(shown.contains(box)) << offset;
                leftmost = std::min(leftmost, box.left());
                rightmost = std::max(rightmost, box.right());
            }
            if (c.direction == Qt::RightToLeft) {
                EXPECT_GT(first.center().x(), last.center().x());
                EXPECT_NEAR(rightmost, shown.right(), 2) << "aligned right";
            } else {
                EXPECT_LT(first.center().x(), last.center().x());
                EXPECT_NEAR(leftmost, shown.left(), 2) << "aligned left";
            }
        }
    }
}

// A message window opened, and how it ended.
struct OpenedMessage {
    VazeMessageWindow window{QStringLiteral("VedeRirur"), QStringLiteral("Heading"), QString(),
                             QStringLiteral("OK")};
    QSignalSpy finished{&window, &QDialog::finished};
    OpenedMessage() { window.open(); }
};

// The button, Return, Enter and Space on the focused button end the window as accepted; Escape as rejected.
TEST(VazeMessageWindow, TheButtonOrAKeyClosesIt) {
    const struct {
        const char* name;
        std::function<void(VazeMessageWindow&)> close;
        int result;
    } cases[] = {
        {"button", [](VazeMessageWindow& w) { QTest::mouseClick(w.button(), Qt::LeftButton); },
         QDialog::Accepted},
        {"Return", [](VazeMessageWindow& w) { QTest::keyClick(&w, Qt::Key_Return); }, QDialog::Accepted},
        {"Enter", [](VazeMessageWindow& w) { QTest::keyClick(&w, Qt::Key_Enter); }, QDialog::Accepted},
        {"Escape", [](VazeMessageWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, QDialog::Rejected},
        {"Space", [](VazeMessageWindow& w) { QTest::keyClick(w.button(), Qt::Key_Space); },
         QDialog::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedMessage opened;
        VazeMessageWindow& window = opened.window;
        const QSignalSpy& finished = opened.finished;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        c.close(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
        EXPECT_EQ(finished.first().first().toInt(), c.result);
        EXPECT_FALSE(window.isVisible());
    }
}

// Return, Enter, Escape, Space and Select act only at the release of a press the window received itself: a
// release alone (the key was pressed in another window, or was down before the window came) and the
// auto-repeats of a key held since before, whether Qt marked them or not, leave it open, and a fresh press
// acts at its release, not before. The keys go to the focused button, which would click on any release of
// Space or Select following a press it took for its own. As in the studio, the focus ring is there, which
// presses a focused button on Return elsewhere.
TEST(VazeMessageWindow, OnlyAKeyPressedInItClosesItAtItsRelease) {
    const struct {
        const char* name;
        Qt::Key key;
        int result;
    } cases[] = {
        {"Return", Qt::Key_Return, QDialog::Accepted}, {"Enter", Qt::Key_Enter, QDialog::Accepted},
        {"Escape", Qt::Key_Escape, QDialog::Rejected}, {"Space", Qt::Key_Space, QDialog::Accepted},
        {"Select", Qt::Key_Select, QDialog::Accepted},
    };
    QObject ringOwner;
    VazeFocusRing::install(QColor(Qt::blue), &ringOwner);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedMessage opened;
        VazeMessageWindow& window = opened.window;
        const QSignalSpy& finished = opened.finished;
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::focusWidget(), window.button());
        // X's events and the times it gives them; a repeat is a release and a press at one time, which Qt
        // marks as repeats only when it has read both at once.
        const auto send = [&](QEvent::Type type, bool markedRepeat, quint64 time) {
            QKeyEvent event(type, c.key, Qt::NoModifier, QString(), markedRepeat);
            event.setTimestamp(time);
            QApplication::sendEvent(window.button(), &event);
            QCoreApplication::processEvents();
        };
        send(QEvent::KeyRelease, false, 100);
        EXPECT_TRUE(finished.isEmpty()) << "a release alone";
        send(QEvent::KeyRelease, true, 140);
        send(QEvent::KeyPress, true, 140);
        send(QEvent::KeyRelease, false, 180);
        send(QEvent::KeyPress, false, 180);
        send(QEvent::KeyRelease, false, 220);
        EXPECT_TRUE(finished.isEmpty()) << "a key held since before, its repeats marked or not";
        send(QEvent::KeyPress, false, 300);
        EXPECT_TRUE(finished.isEmpty()) << "at the press";
        send(QEvent::KeyRelease, false, 380);
        ASSERT_EQ(finished.size(), 1) << "at its release";
        EXPECT_EQ(finished.first().first().toInt(), c.result);
    }
}

} // namespace
