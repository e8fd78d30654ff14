/*
 * Checks that a ToolHoverState parented to a widget starts unhovered, follows simulated enter and
 * leave on that widget, and emits its change signal once for each of the two transitions.
 */
#include "widgets/ToolHoverState.h"

#include "WidgetTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(ToolHoverState, StartsFalseAndFollowsEnterAndLeave) {
    QWidget row;
    auto* hover = new ToolHoverState(&row);
    QSignalSpy changed(hover, &ToolHoverState::isHoveredChanged);
    EXPECT_FALSE(hover->isHovered());
    VedeRirurTest::hover(&row);
    EXPECT_TRUE(hover->isHovered());
    VedeRirurTest::hover(&row, false);
    EXPECT_FALSE(hover->isHovered());
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
