#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeDialogStyle.h"
#include "design/VazeMessageWindow.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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

// The button, Return and Enter end the window as accepted; Escape as rejected.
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VazeMessageWindow window(QStringLiteral("VedeRirur"), QStringLiteral("Heading"), QString(),
                                 QStringLiteral("OK"));
        QSignalSpy finished(&window, &QDialog::finished);
        window.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        c.close(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000));
        EXPECT_EQ(finished.first().first().toInt(), c.result);
        EXPECT_FALSE(window.isVisible());
    }
}

} // namespace
