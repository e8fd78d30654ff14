/*
 * Tests the titlebar metrics value: its defaults, measure, which turns visible button frames into
 * clearances, the y-up to y-down frame conversion, and calculate, which takes raw edge values. The
 * expected fields appear to run as leading clearance, button centre, button bottom, sidebar
 * clearance and the full-screen flag, going by the case names and their numbers. Each measure case
 * is written in y-up design terms and converted once before measuring.
 */
#include "chrome/VazeUnifiedTitlebarMetrics.h"

#include "ChromeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VevoZov;

namespace {

// A button frame as the design measures it: y up from the window's bottom-left corner.
struct YUpFrame {
    double minX, minY, width, height;
};

struct MeasureCase {
    std::string name;
    double windowHeight;
    std::vector<YUpFrame> buttons;
    bool isFullScreen;
    double fullscreenLeading;
    double gap;
    VazeUnifiedTitlebarMetrics expected;
};

} // namespace

TEST(VazeUnifiedTitlebarMetrics, DefaultsBeforeAnyMeasurement) {
    // The default's third field is 33, while the no-button fallback further down expects 23; both
    // keep 93, 26 and 37.
    EXPECT_EQ(VazeUnifiedTitlebarMetrics{}, (VazeUnifiedTitlebarMetrics{93, 26, 33, 37, false}));
}

// The design's examples, given in its y-up terms and measured through the one y-down conversion.
TEST(VazeUnifiedTitlebarMetrics, MeasuresTheDesignsExamplesInYDownTerms) {
    const double H = 400;
    // Buttons 12 wide and 14 high whose bottom is 21.5 below the top: minY = H - 21.5.
    const YUpFrame close{20, H - 21.5, 12, 14};
    const YUpFrame minimize{38, H - 21.5, 12, 14};
    const YUpFrame zoom{56, H - 21.5, 12, 14};
    // Leading clearance is the rightmost right edge plus the gap, rounded up: 56 + 12 + 14 = 82,
    // and 68 + 9.25 = 77.25 becomes 78. Sidebar clearance is the largest bottom plus 14, rounded
    // up: 21.5 + 14 = 35.5 gives 36, and 30 + 14 = 44. The centre is taken from the last frame:
    // 7.5 to 21.5 gives 14.5. In full screen the frames are ignored and the margin sets both
    // leading and sidebar.
    const std::vector<MeasureCase> cases = {
        {"rightmost edge 68 and gap 14 give 82; bottom 21.5 gives sidebar 36",
         H,
         {close, minimize, zoom},
         false,
         16,
         14,
         {82, 14.5, 21.5, 36, false}},
        {"no visible buttons fall back", H, {}, false, 16, 14, {93, 26, 23, 37, false}},
        {"full screen with margin 16", H, {close, minimize, zoom}, true, 16, 14, {16, 26, 0, 16, true}},
        {"full screen with margin 24", H, {}, true, 24, 14, {24, 26, 0, 24, true}},
        {"hidden close: the zoom button alone sets the clearance",
         H,
         {zoom},
         false,
         16,
         14,
         {82, 14.5, 21.5, 36, false}},
        {"a frame without area is not counted",
         H,
         {{20, H - 21.5, 0, 14}},
         false,
         16,
         14,
         {93, 26, 23, 37, false}},
        {"largest bottom, centre of the last button",
         H,
         {{20, H - 30, 12, 14}, zoom},
         false,
         16,
         14,
         {82, 14.5, 30, 44, false}},
        {"the kit's own buttons in a unified header",
         780,
         {{20, 780 - 32, 12, 12}, {40, 780 - 32, 12, 12}, {60, 780 - 32, 12, 12}},
         false,
         16,
         14,
         {86, 26, 32, 46, false}},
        {"another gap rounds up", H, {zoom}, false, 16, 9.25, {78, 14.5, 21.5, 36, false}},
    };
    for (const MeasureCase& c : cases) {
        std::vector<QRectF> frames;
        for (const YUpFrame& f : c.buttons)
            frames.push_back(vazeYDownFrame(f.minX, f.minY, f.width, f.height, c.windowHeight));
        EXPECT_EQ(VazeUnifiedTitlebarMetrics::measure(frames, c.isFullScreen, c.fullscreenLeading, c.gap),
                  c.expected)
            << c.name;
    }
}

TEST(VazeUnifiedTitlebarMetrics, ConversionTurnsYUpDistancesIntoQtEdges) {
    // The design's bottom "H - minY" and top "H - maxY" are the Qt frame's bottom and top.
    const QRectF frame = vazeYDownFrame(56, 400 - 21.5, 12, 14, 400);
    // With H = 400, minY = 378.5 and height 14, bottom = 400 - 378.5 = 21.5 and top = 400 - 392.5
    // = 7.5.
    EXPECT_DOUBLE_EQ(frame.bottom(), 21.5);
    EXPECT_DOUBLE_EQ(frame.top(), 400 - (400 - 21.5 + 14));
    EXPECT_DOUBLE_EQ(frame.right(), 68);
}

TEST(VazeUnifiedTitlebarMetrics, CalculateTakesItsOwnSidebarGap) {
    struct Case {
        const char* name;
        VazeUnifiedTitlebarMetrics actual;
        VazeUnifiedTitlebarMetrics expected;
    };
    // The seventh argument is the vertical gap added to the bottom: 21.5 + 10 = 31.5 rounds up to
    // 32. When no edge is positive, the fallbacks 93, 26 and 23 apply, and the sidebar becomes 23
    // + 10 = 33.
    const Case cases[] = {
        {"raw values",
         VazeUnifiedTitlebarMetrics::calculate(68, 14.5, 21.5, false),
         {82, 14.5, 21.5, 36, false}},
        {"vertical gap 10",
         VazeUnifiedTitlebarMetrics::calculate(68, 14.5, 21.5, false, 16, 14, 10),
         {82, 14.5, 21.5, 32, false}},
        {"nothing above 0",
         VazeUnifiedTitlebarMetrics::calculate(0, -1, 0, false, 16, 14, 10),
         {93, 26, 23, 33, false}},
        {"full screen ignores the rest",
         VazeUnifiedTitlebarMetrics::calculate(68, 14.5, 21.5, true, 16, 14, 10),
         {16, 26, 0, 16, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}
