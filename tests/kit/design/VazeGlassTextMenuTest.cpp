/*
 * Checks vazeSelectableText on QLabel and QTextEdit. Context-menu events from the pointer and from
 * the keyboard must leave a VazeGlassMenu as the active popup. Its copy and select-all actions are
 * found by object name, and copy's enabled state follows the selection. Copying must put the
 * expected text on the clipboard. ValueLabel implements VazeLabelValue so a label can supply its
 * own copied text, and the second test compares the menu's Copy with Ctrl+C for each selection.
 * The clipboard is shared between cases, so each case clears or seeds it before copying.
 */
#include "WidgetTestSupport.h"

#include "design/VazeGlassMenu.h"
#include "design/VazeGlassTextMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace VevoZov;

namespace {

// A selectable label and a read-only text, asked for their menu by the pointer (on what shows the text) and
// by the menu key (on the widget that has the focus): each time the glass menu, with only what a read-only
// text allows, whose items act on that text.
TEST(VazeGlassTextMenu, ASelectableTextOpensTheGlassMenuForThePointerAndTheMenuKey) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("0x1F600"), &window);
    vazeSelectableText(label);
    layout->addWidget(label);
    auto* text = new QTextEdit(&window);
    text->setPlainText(QStringLiteral("Gry7sJtDoq^BWS"));
    vazeSelectableText(text);
    layout->addWidget(text);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The edit is read-only after vazeSelectableText, and the exact item list checked below (only
    // copy and select all) follows from that.
    EXPECT_TRUE(text->isReadOnly());

    // selected reads back the widget's current selection. unselect clears it so each case opens
    // first with Copy disabled.
    const struct {
        const char* name;
        QWidget* target;
        QContextMenuEvent::Reason reason;
        std::function<QString()> selected;
        std::function<void()> unselect;
    } cases[] = {
        {"label, pointer", label, QContextMenuEvent::Mouse, [&] { return label->selectedText(); },
         [&] { label->setSelection(0, 0); }},
        {"label, menu key", label, QContextMenuEvent::Keyboard, [&] { return label->selectedText(); },
         [&] { label->setSelection(0, 0); }},
        {"read-only text, pointer", text->viewport(), QContextMenuEvent::Mouse,
         [&] { return text->textCursor().selectedText(); },
         [&] { text->setTextCursor(QTextCursor(text->document())); }},
        {"read-only text, menu key", text, QContextMenuEvent::Keyboard,
         [&] { return text->textCursor().selectedText(); },
         [&] { text->setTextCursor(QTextCursor(text->document())); }},
    };
    // Sends the event synchronously at (4,4), then takes the popup that opened and owns it through
    // unique_ptr, which deletes it when the case ends. qobject_cast yields null if the popup is
    // not a QMenu.
    const auto open = [](QWidget* target, QContextMenuEvent::Reason reason) {
        const QPoint at(4, 4);
        QContextMenuEvent event(reason, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        return std::unique_ptr<QMenu>(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    };
    // Joins the object names with spaces and marks disabled ones " (off)", so one string
    // comparison checks the order, the set of actions and their enabled states.
    const auto items = [](const QMenu& menu) {
        QStringList names;
        for (const QAction* action : menu.actions())
            names << action->objectName() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return names.join(u' ').toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Order per case: clear the selection, open the menu and find Copy off, select all through
        // the menu, reopen and find Copy on, then copy and compare with the selection read in
        // between.
        c.unselect();
        const std::unique_ptr<QMenu> menu = open(c.target, c.reason);
        ASSERT_NE(qobject_cast<VazeGlassMenu*>(menu.get()), nullptr);
        EXPECT_EQ(items(*menu), "copyAction (off) selectAllAction");
        menu->findChild<QAction*>(QStringLiteral("selectAllAction"))->trigger();
        const QString whole = c.selected();
        EXPECT_FALSE(whole.isEmpty());

        const std::unique_ptr<QMenu> again = open(c.target, c.reason);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(items(*again), "copyAction selectAllAction");
        // Clearing first keeps a previous case's clipboard text from passing the comparison.
        QApplication::clipboard()->clear();
        again->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), whole);
    }
}

// A label that stands for a longer value answers for what its selection copies.
class ValueLabel final : public QLabel, public VazeLabelValue {
public:
    explicit ValueLabel(QWidget* parent) : QLabel(QStringLiteral("head\u2026"), parent) {}
    // Answers through the callback with a string built from start and length, so the test sees
    // which range was asked for. For example, start 1 and length 4 give "value of 1+4".
    void valueOf(qsizetype start, qsizetype length,
                 const std::function<void(const QString&)>& copied) const override {
        copied(QStringLiteral("value of %1+%2").arg(start).arg(length));
    }
};

// The menu's Copy and Ctrl+C copy a label's selection alike: a plain label's lines joined by LF (not the
// text document's U+2029), a value label's value as it answers it; without a selection, nothing.
TEST(VazeGlassTextMenu, ALabelsCopyIsItsValueWithLineFeeds) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLabel(QStringLiteral("one\ntwo\nthree"), &window);
    auto* value = new ValueLabel(&window);
    // The cast gives the initializer list a single element type.
    for (QLabel* label : {plain, static_cast<QLabel*>(value)}) {
        vazeSelectableText(label);
        layout->addWidget(label);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Opens the menu by pointer at (2,2) and triggers Copy. In the no-selection cases the
    // clipboard must still read "before" afterwards.
    const auto byMenu = [](QLabel* label) {
        const QPoint at(2, 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &event);
        const std::unique_ptr<QMenu> menu(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        ASSERT_NE(menu, nullptr);
        menu->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
    };
    const auto byKeys = [](QLabel* label) { QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier); };
    // "one\ntwo\nthree" has 3+1+3+1+5 = 13 characters, so 0 and 13 selects all of it. Start 2 with
    // length 3 takes 'e', the line break and 't', giving "e\nt".
    const struct {
        const char* name;
        QLabel* label;
        int start;
        int length;
        const char* copied; // null: the clipboard stays as it was
    } cases[] = {
        {"plain, all lines", plain, 0, 13, "one\ntwo\nthree"}, {"plain, across a break", plain, 2, 3, "e\nt"},
        {"plain, no selection", plain, 0, 0, nullptr},         {"value label", value, 1, 4, "value of 1+4"},
        {"value label, no selection", value, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        // Both ways run on the same case, so the menu and Ctrl+C must agree on every selection.
        for (const auto& [how, copy] :
             {std::pair<const char*, std::function<void(QLabel*)>>{"menu", byMenu}, {"Ctrl+C", byKeys}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + how);
            // Seeding "before" lets a copy that does nothing show up as an unchanged clipboard.
            QApplication::clipboard()->setText(QStringLiteral("before"));
            c.label->setSelection(c.start, c.length);
            copy(c.label);
            EXPECT_EQ(QApplication::clipboard()->text(),
                      c.copied ? QString::fromUtf8(c.copied) : QStringLiteral("before"));
        }
    }
}

} // namespace
