#include "WidgetTestSupport.h"

#include "design/VazeGlassMenu.h"

#include <QAction>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace VevoZov;

namespace {

// The first and last columns of the row holding a text pixel (light on the dark panel).
std::optional<std::pair<int, int>> inkSpan(const QImage& image, const QRect& row) {
    std::optional<std::pair<int, int>> span;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            if (image.pixelColor(x, y).lightness() > 150) {
                if (!span)
                    span = std::pair{x, x};
                span->first = std::min(span->first, x);
                span->second = std::max(span->second, x);
            }
    return span;
}

// The chord column keeps from the trailing edge about the room the check column keeps at the leading one, in
// both directions.
TEST(VazeGlassMenu, TheChordColumnKeepsATrailingGutterLikeTheLeadingOne) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        VazeGlassMenu menu;
        menu.setLayoutDirection(direction);
        QAction* action = menu.addAction(QStringLiteral("Paste"));
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+V")));
        menu.resize(menu.sizeHint());
        const QImage image = menu.grab().toImage();
        const QRect row = menu.actionGeometry(action);
        const auto span = inkSpan(image, row);
        ASSERT_TRUE(span.has_value());
        const int leading = direction == Qt::LeftToRight ? span->first : image.width() - 1 - span->second;
        const int trailing = direction == Qt::LeftToRight ? image.width() - 1 - span->second : span->first;
        EXPECT_GE(trailing, leading - 4) << "leading " << leading << ", trailing " << trailing;
        EXPECT_LE(trailing, leading + 8) << "leading " << leading << ", trailing " << trailing;
    }
}

} // namespace
