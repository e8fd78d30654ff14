/*
 * Checks that makeToolPanelRow places two code cards side by side so that their text areas begin
 * at the same height, each card gets the same width, and a 12-pixel gap separates them, whichever
 * card kind comes first. The helpers build each card kind with fixed text and no-op callbacks.
 * textTop measures where a card's child named "well" starts, in window coordinates.
 */
#include "tools/ToolPanelRow.h"

#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassTextBinding.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A binding whose getter always returns the same text and whose setter and change hook do nothing,
// so each card shows stable content.
GlassTextBinding fixedText() {
    return {[] { return QStringLiteral("text"); }, [](const QString&) {},
            [](QObject*, std::function<void()>) {}};
}

VevoZov::VazeGlassCard* bareEditor(QWidget* parent) {
    return new GlassCodeEditor(QStringLiteral("Input"), fixedText(), 120, {}, parent);
}

VevoZov::VazeGlassCard* output(QWidget* parent) {
    return new GlassCodeOutput(
        QStringLiteral("Output"), QStringLiteral("out"), 120, [] {}, QStringLiteral("Copy"), parent);
}

// Where a card's text area starts, in the window.
int textTop(QWidget* card, QWidget* window) {
    // The card's child named "well" is its text area. Mapping its origin into the window lets
    // cards with different headers be compared by where their text actually begins.
    auto* well = card->findChild<QWidget*>(QStringLiteral("well"));
    return well->mapTo(window, QPoint()).y();
}

TEST(ToolPanelRow, BothTextAreasStartOnOneLineAndShareTheWidth) {
    using Make = VevoZov::VazeGlassCard* (*)(QWidget*);
    struct Case {
        const char* what;
        Make leading;
        Make trailing;
    };
    const std::vector<Case> cases = {
        {"bare editor, output", &bareEditor, &output},
        {"output, bare editor", &output, &bareEditor},
        {"two bare editors", &bareEditor, &bareEditor},
        {"two outputs", &output, &output},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(800, 400);
        VevoZov::VazeGlassCard* leading = c.leading(&window);
        VevoZov::VazeGlassCard* trailing = c.trailing(&window);
        QWidget* row = makeToolPanelRow(QStringLiteral("panelRow"), leading, trailing, &window);
        row->setGeometry(window.rect());
        window.show();
        // Flushes pending layout requests so the geometries read below are final rather than
        // pre-layout defaults.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(row->objectName(), QStringLiteral("panelRow")) << c.what;
        EXPECT_EQ(leading->parentWidget(), row) << c.what;
        EXPECT_EQ(textTop(leading, &window), textTop(trailing, &window)) << c.what;
        EXPECT_EQ(leading->width(), trailing->width()) << c.what;
        // geometry().right() is x + width - 1. With the leading card at x 0 and width 394 (right
        // 393) and the trailing one at x 406, the gap is 406 - 393 - 1 = 12.
        EXPECT_EQ(trailing->x() - leading->geometry().right() - 1, 12) << c.what;
    }
}

} // namespace
