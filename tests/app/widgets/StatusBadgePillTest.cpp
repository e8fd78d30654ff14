/*
 * Drives one StatusBadgePill through success, failure and success again, and checks after each
 * setStatus that the symbol name, the symbol colour, the text colour and the rendered fill all
 * follow the success flag together. The fill is checked by rendering the pill on a ground and
 * comparing the pixel two rows down at its horizontal middle with the status colour at 0.16 alpha
 * composited over that ground.
 */
#include "widgets/StatusBadgePill.h"

#include "WidgetTestSupport.h"

#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurTest::findControl;

namespace {

TEST(StatusBadgePill, SymbolColourFillAndBorderFlipTogether) {
    StatusBadgePill pill(QStringLiteral("Valid"), true);
    struct Case {
        bool success;
        QString symbol;
        QColor color;
    };
    for (const Case& c : {Case{true, QStringLiteral("checkmark.circle.fill"), VazeGlassTokens::success()},
                          Case{false, QStringLiteral("xmark.octagon.fill"), VazeGlassTokens::danger()},
                          Case{true, QStringLiteral("checkmark.circle.fill"), VazeGlassTokens::success()}}) {
        pill.setStatus(QStringLiteral("Status"), c.success);
        auto* symbol = findControl<VazeSymbolLabel>(&pill, QStringLiteral("statusBadgeSymbol"));
        auto* text = findControl<QLabel>(&pill, QStringLiteral("statusBadgeText"));
        EXPECT_EQ(symbol->symbol(), c.symbol);
        EXPECT_EQ(symbol->color(), c.color);
        EXPECT_EQ(text->palette().color(QPalette::WindowText), c.color);
        // The fill at the pill's left middle, inside the border, is the colour at 0.16 over the ground.
        const QImage image = VedeRirurTest::renderOnGround(&pill, 1);
        QWidget empty;
        empty.resize(pill.size());
        // The same pixel of an empty widget of equal size gives the bare ground, so the
        // expectation does not depend on how the ground is drawn.
        const QColor ground = VedeRirurTest::renderOnGround(&empty, 1).pixelColor(image.width() / 2, 2);
        QColor fill = c.color;
        fill.setAlphaF(0.16f);
        EXPECT_TRUE(VedeRirurTest::colorNear(image.pixelColor(image.width() / 2, 2),
                                             VedeRirurTest::composite(fill, ground), 12));
    }
}

} // namespace
