#include "widgets/GlassSlider.h"

#include "WidgetTestSupport.h"
#include "widgets/StudioPalette.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The accent fills the track from the minimum's end to the knob: from the left, and in a right-to-left
// window (where the minimum sits on the right) from the right; the other end stays unfilled.
TEST(GlassSlider, TheFillRunsFromTheMinimumsEndInEitherDirection) {
    const struct {
        const char* name;
        Qt::LayoutDirection direction;
        bool filledOnTheLeft;
    } cases[] = {
        {"left to right", Qt::LeftToRight, true},
        {"right to left", Qt::RightToLeft, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlassSlider slider(8, 64);
        slider.setLayoutDirection(c.direction);
        slider.resize(200, slider.sizeHint().height());
        slider.setValue(36);
        const QImage image = VedeRirurTest::renderOnGround(&slider, 1);
        const int y = slider.height() / 2;
        const bool left =
            VedeRirurTest::colorNear(image.pixelColor(slider.width() / 8, y), vedeRirurAccent(), 8);
        const bool right =
            VedeRirurTest::colorNear(image.pixelColor(slider.width() * 7 / 8, y), vedeRirurAccent(), 8);
        EXPECT_EQ(left, c.filledOnTheLeft);
        EXPECT_EQ(right, !c.filledOnTheLeft);
    }
}

} // namespace
