/*
 * Checks that a StatPill built from a label, a value and a tint colour shows both texts in its two
 * named labels, and that the value label's window text is painted in the tint.
 */
#include "widgets/StatPill.h"

#include "WidgetTestSupport.h"

#include "design/VazeGlassTokens.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurTest::findControl;

namespace {

TEST(StatPill, ShowsLabelAndTintedValue) {
    StatPill pill(QStringLiteral("Lines"), QStringLiteral("42"), VazeGlassTokens::warning());
    EXPECT_EQ(findControl<QLabel>(&pill, QStringLiteral("statPillLabel"))->text(), QStringLiteral("Lines"));
    auto* value = findControl<QLabel>(&pill, QStringLiteral("statPillValue"));
    EXPECT_EQ(value->text(), QStringLiteral("42"));
    EXPECT_EQ(value->palette().color(QPalette::WindowText), VazeGlassTokens::warning());
}

} // namespace
