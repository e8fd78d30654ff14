/*
 * Tests the kit-drawn window buttons inside a unified titlebar: their frames, what each button
 * does to the window, their translated accessible names, and when the glyphs are drawn. A fixture
 * builds a shown and exposed window with the chrome before each test and destroys it afterwards,
 * and button looks up a button of the given kind through the chrome's row.
 */
#include "chrome/VazeWindowButtons.h"
#include "chrome/VazeUnifiedTitlebar.h"

#include "../KitTestSupport.h"
#include "ChromeTestSupport.h"

#include "localization/VazeLanguage.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <memory>

using namespace VevoZov;

namespace {

// Fixture on top of the kit environment; the window is created after the environment's own set-up
// and destroyed before its tear-down.
class VazeWindowButtonsTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(600, 400);
        chrome_ = vazeUnifiedTitlebarWindow(window_.get());
        window_->show();
        // Waiting for exposure ensures that later clicks and grabs land on a mapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        // The window is released here, while the environment it relies on still exists.
        window_.reset();
        KitEnvironment::TearDown();
    }
    VazeWindowButton* button(VazeWindowButtonKind kind) const {
        return chrome_->windowButtons()->button(kind);
    }

    std::unique_ptr<QWidget> window_;
    VazeUnifiedTitlebar* chrome_ = nullptr;
};

} // namespace

TEST_F(VazeWindowButtonsTest, RoundTwelvePixelButtonsAtTheLeadingEdge) {
    const std::vector<QRectF> frames = chrome_->windowButtons()->buttonFrames();
    // Three 12-pixel buttons start at x 20 and are spaced 20 apart, all with top 20.
    const std::vector<QRectF> expected{{20, 20, 12, 12}, {40, 20, 12, 12}, {60, 20, 12, 12}};
    EXPECT_EQ(frames, expected);
}

TEST_F(VazeWindowButtonsTest, MaximiseTogglesAndMinimiseAndCloseActOnTheWindow) {
    QTest::mouseClick(button(VazeWindowButtonKind::maximize), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isMaximized(); }));
    // The maximise button's accessible name follows the window state, reading Restore while
    // maximised.
    EXPECT_EQ(button(VazeWindowButtonKind::maximize)->accessibleName(), QStringLiteral("Restore"));
    QTest::mouseClick(button(VazeWindowButtonKind::maximize), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isMaximized(); }));
    EXPECT_EQ(button(VazeWindowButtonKind::maximize)->accessibleName(), QStringLiteral("Maximize"));

    QTest::mouseClick(button(VazeWindowButtonKind::minimize), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->isMinimized(); }));
    // The window is brought back so the close button can still be clicked.
    window_->showNormal();

    QTest::mouseClick(button(VazeWindowButtonKind::close), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }));
}

TEST_F(VazeWindowButtonsTest, NamesFollowTheLanguage) {
    EXPECT_EQ(button(VazeWindowButtonKind::close)->accessibleName(), QStringLiteral("Close"));
    // A language change is applied asynchronously, so the test waits for the new name.
    VazeLanguage::setCurrent(VazeLanguage::tr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return button(VazeWindowButtonKind::close)->accessibleName() == QStringLiteral("Kapat"); }));
    EXPECT_EQ(button(VazeWindowButtonKind::minimize)->accessibleName(),
              QString::fromUtf8("Simge durumuna küçült"));
}

// Glyph visibility is judged by pixels: a grab of the close button is sampled at its centre, where
// a drawn glyph lowers the lightness by more than 20.
TEST_F(VazeWindowButtonsTest, GlyphsShowOnlyWhileThePointerIsOverTheRowOrOneHasTheFocus) {
    // The window's own control holds the focus, as the studio's content does.
    auto* field = new QLineEdit(window_.get());
    field->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(field->hasFocus());
    // The glyph darkens the centre of the close button's circle.
    auto centreOf = [&] {
        const QImage image = button(VazeWindowButtonKind::close)->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    const QColor plain = centreOf();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // Enter and Leave events are sent straight to the row, so hover is tested without moving the
    // real pointer.
    QCoreApplication::sendEvent(chrome_->windowButtons(), &enter);
    ASSERT_TRUE(chrome_->windowButtons()->isHovered());
    const QColor withGlyph = centreOf();
    EXPECT_LT(withGlyph.lightness(), plain.lightness() - 20);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chrome_->windowButtons(), &leave);
    EXPECT_EQ(centreOf(), plain);

    // Tab goes close, minimise, maximise; the glyphs show while the focus is in the row.
    button(VazeWindowButtonKind::close)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button(VazeWindowButtonKind::close)->hasFocus());
    EXPECT_EQ(centreOf(), withGlyph);
    // Tab must move the focus through the row in order, and the glyphs stay as long as any button
    // in the row has the focus.
    for (const VazeWindowButtonKind next : {VazeWindowButtonKind::minimize, VazeWindowButtonKind::maximize}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(button(next)->hasFocus());
        EXPECT_EQ(centreOf(), withGlyph);
    }
    field->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(centreOf(), plain);
}
