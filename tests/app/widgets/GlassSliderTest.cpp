#include "widgets/GlassSlider.h"

#include "WidgetTestSupport.h"
#include "widgets/StudioPalette.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The accent fills the track from the minimum's end to the knob: from the left, and in a right-to-left
// window (where the minimum sits on the right) from the right. With the knob a quarter of the way along, the
// middle of the track is unfilled either way.
TEST(GlassSlider, TheFillRunsFromTheMinimumsEndToTheKnobInEitherDirection) {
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
        slider.setValue(22);
        const QImage image = VedeRirurTest::renderOnGround(&slider, 1);
        const auto filled = [&](int x) {
            return VedeRirurTest::colorNear(image.pixelColor(x, slider.height() / 2), vedeRirurAccent(), 8);
        };
        EXPECT_EQ(filled(slider.width() / 10), c.filledOnTheLeft);
        EXPECT_EQ(filled(slider.width() * 9 / 10), !c.filledOnTheLeft);
        EXPECT_FALSE(filled(slider.width() / 2));
    }
}

} // namespace
