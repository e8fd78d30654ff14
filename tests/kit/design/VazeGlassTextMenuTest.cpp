#include "WidgetTestSupport.h"

#include "design/VazeGlassMenu.h"
#include "design/VazeGlassTextMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
    EXPECT_TRUE(text->isReadOnly());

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
    const auto open = [](QWidget* target, QContextMenuEvent::Reason reason) {
        const QPoint at(4, 4);
        QContextMenuEvent event(reason, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        return std::unique_ptr<QMenu>(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    };
    const auto items = [](const QMenu& menu) {
        QStringList names;
        for (const QAction* action : menu.actions())
            names << action->objectName() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return names.join(u' ').toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
        QApplication::clipboard()->clear();
        again->findChild<QAction*>(QStringLiteral("copyAction"))->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), whole);
    }
}

} // namespace
