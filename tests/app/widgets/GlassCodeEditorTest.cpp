/*
 * Checks GlassCodeEditor, a captioned code well bound to a text property through bind(model). The
 * first test follows one text both ways: typing writes into the property, republishing the same
 * text leaves the caret and undo alone, and an outside change rewrites the editor without being
 * written back. The second covers an empty property and a trailing action, made by a factory, that
 * sits in the caption row.
 */
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextEditor.h"

#include "../StudioTestDoubles.h"
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurTest::bind;
using VedeRirurTest::findControl;
using VedeRirurTest::TextHolder;

namespace {

TEST(GlassCodeEditor, BindsTwoWaysAndKeepsCursorAndUndoForTheSameText) {
    TextHolder model;
    model.setText(QStringLiteral("{\"a\": 1}"));
    // The 120 sets a floor on the well's height, so the check below uses EXPECT_GE and the layout
    // may make the well taller.
    GlassCodeEditor editor(QStringLiteral("Input"), bind(model), 120);
    GlassTextEditor* edit = findControl<GlassTextEditor>(&editor, QStringLiteral("codeEditorText"));
    EXPECT_EQ(edit->text(), model.text());
    // The caption shows the title in upper case: "Input" becomes "INPUT".
    EXPECT_EQ(findControl<QLabel>(&editor, QStringLiteral("caption"))->text(), QStringLiteral("INPUT"));
    // With no factory argument, the editor has no trailing action widget.
    EXPECT_EQ(editor.trailingActions(), nullptr);
    EXPECT_GE(findControl<QWidget>(&editor, QStringLiteral("well"))->minimumHeight(), 120);

    // Typing reaches the property.
    edit->setCursorPosition(edit->text().size());
    VedeRirurTest::type(edit, QStringLiteral(" x"));
    EXPECT_EQ(model.text(), QStringLiteral("{\"a\": 1} x"));

    // The same text published again leaves cursor and undo alone.
    const qsizetype cursor = edit->cursorPosition();
    // republish announces the unchanged value again. The caret must stay put and the typed " x"
    // must still be undoable, so the editor must not rewrite text it already shows.
    model.republish();
    EXPECT_EQ(edit->cursorPosition(), cursor);
    EXPECT_TRUE(edit->isUndoAvailable());

    // An outside change rewrites the editor, without echoing back to the setter.
    const int writes = model.writes;
    model.setText(QStringLiteral("[1, 2]"));
    EXPECT_EQ(edit->text(), QStringLiteral("[1, 2]"));
    // Exactly one write, made by setText itself. A second write would mean the editor pushed the
    // new text back into the property.
    EXPECT_EQ(model.writes, writes + 1);

    // Non-ASCII text goes through the same path.
    edit->setCursorPosition(edit->text().size());
    VedeRirurTest::type(edit, QString::fromUtf8(" ığü"));
    EXPECT_EQ(model.text(), QString::fromUtf8("[1, 2] ığü"));
}

TEST(GlassCodeEditor, EmptyTextShowsAnEmptyWellAndTrailingActionsSitInTheCaptionRow) {
    TextHolder model;
    // The fourth argument is a factory, and the widget it returns becomes trailingActions().
    GlassCodeEditor editor(QStringLiteral("Payload"), bind(model), 90, [] {
        auto* button = new VazeButton(QStringLiteral("Sample"), VazeGlassButtonStyle{false});
        button->setObjectName(QStringLiteral("sampleButton"));
        return button;
    });
    // Sizing and showing the editor lays it out, so the geometry checks below compare real
    // positions.
    editor.resize(400, 200);
    editor.show();
    EXPECT_TRUE(findControl<GlassTextEditor>(&editor, QStringLiteral("codeEditorText"))->text().isEmpty());
    auto* sample = findControl<VazeButton>(&editor, QStringLiteral("sampleButton"));
    auto* caption = findControl<QLabel>(&editor, QStringLiteral("caption"));
    EXPECT_EQ(editor.trailingActions(), sample);
    // Centres within 2 px put the button on the caption's row, and its left edge past the
    // caption's right end puts it after the caption.
    EXPECT_NEAR(sample->geometry().center().y(), caption->geometry().center().y(), 2);
    EXPECT_GT(sample->geometry().left(), caption->geometry().right());
    EXPECT_GE(findControl<QWidget>(&editor, QStringLiteral("well"))->height(), 90);
}

} // namespace
