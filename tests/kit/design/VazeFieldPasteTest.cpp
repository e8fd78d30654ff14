#include "design/VazeFieldPaste.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassToolTip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <variant>
#include <vector>

using namespace VevoZov;

namespace {

// Input to a field: typed text, a key with modifiers, or a paste of the text (Ctrl+V).
struct Type {
    QString text;
};
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
struct Paste {
    QString text;
};
struct Click {
    int x;
};
using Step = std::variant<Type, Key, Paste, Click>;

// What a field ends with: its text and caret, and the texts each undo goes back to.
struct Outcome {
    QString text;
    int cursor = 0;
    QStringList undone;
    bool operator==(const Outcome&) const = default;
};

Outcome outcome(QLineEdit& field) {
    Outcome result{field.text(), field.cursorPosition(), {}};
    for (int i = 0; i < 20 && field.isUndoAvailable(); ++i) {
        field.undo();
        result.undone << field.text();
    }
    return result;
}

void print(const Outcome& o, std::ostream* out) {
    *out << "text \"" << o.text.toStdString() << "\", caret " << o.cursor << ", undone to [";
    for (const QString& text : o.undone)
        *out << "\"" << text.toStdString() << "\" ";
    *out << "]";
}

void PrintTo(const Outcome& o, std::ostream* out) {
    print(o, out);
}

// A field shown in a window, in a font whose advance is known, with the text and the caret at its end.
struct ShownField {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    explicit ShownField(const QString& start) {
        field->setGeometry(0, 0, 300, 30);
        field->setText(start);
        window.resize(300, 30);
        window.show();
        field->setFocus();
    }
};

void run(QLineEdit* field, const Step& step, const std::function<void(const QString&)>& paste) {
    if (const auto* type = std::get_if<Type>(&step))
        QTest::keyClicks(field, type->text);
    else if (const auto* key = std::get_if<Key>(&step))
        QTest::keyClick(field, key->key, key->modifiers);
    else if (const auto* click = std::get_if<Click>(&step))
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(click->x, 15));
    else
        paste(std::get<Paste>(step).text);
}

// A reader that answers only when asked to, in order.
struct HeldReader {
    std::deque<std::function<void(const QString&)>> asked;
    std::vector<qsizetype> limits;
    VazeFieldPaste::Reader reader() {
        return [this](qsizetype limit, QObject*, std::function<void(const VazeClipboardText&)> done) {
            limits.push_back(limit);
            asked.push_back([done = std::move(done)](const QString& text) {
                done({VazeClipboardText::Kind::text, text});
            });
        };
    }
};

// Input that comes while a paste's clipboard read is under way waits behind it: the field ends as Qt's own
// paste (reading the clipboard at once) leaves it, text, caret and undo steps alike.
TEST(VazeFieldPaste, InputBehindAPendingPasteRunsAsIfThePasteHadLandedAtOnce) {
    struct Case {
        const char* name;
        QString start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"keys", {}, {Type{"ab"}, Paste{"XY"}, Type{"cd"}}},
        {"select all, paste, keys", "old", {Key{Qt::Key_A, Qt::ControlModifier}, Paste{"new"}, Type{"k"}}},
        {"paste, Home, keys", {}, {Type{"ab"}, Paste{"XY"}, Key{Qt::Key_Home}, Type{"z"}}},
        {"paste, Return, keys", "a", {Paste{"XY"}, Key{Qt::Key_Return}, Type{"z"}}},
        {"paste then click elsewhere then keys", "abcdefgh", {Paste{"XY"}, Click{2}, Type{"z"}}},
        {"two pastes in a row", {}, {Type{"a"}, Paste{"1"}, Paste{"2"}, Type{"e"}}},
        {"paste, backspace", {}, {Type{"abc"}, Paste{"XY"}, Key{Qt::Key_Backspace}}},
        {"paste, shift+left, paste",
         {},
         {Type{"ab"}, Paste{"XY"}, Key{Qt::Key_Left, Qt::ShiftModifier}, Paste{"Q"}}},
        {"paste into a field emptied by select all and delete",
         "abc",
         {Key{Qt::Key_A, Qt::ControlModifier}, Key{Qt::Key_Backspace}, Paste{"P"}, Type{"q"}}},
        {"paste of nothing over a selection", "abc", {Key{Qt::Key_A, Qt::ControlModifier}, Paste{""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt's own paste, the clipboard holding each paste's text as it is asked.
        ShownField expected(c.start);
        for (const Step& step : c.steps)
            run(expected.field, step, [&](const QString& text) {
                QApplication::clipboard()->setText(text);
                QTest::keyClick(expected.field, Qt::Key_V, Qt::ControlModifier);
            });
        const Outcome qt = outcome(*expected.field);
        expected.window.hide();

        ShownField taken(c.start);
        VazeFieldPaste* pastes = VazeFieldPaste::install(taken.field);
        HeldReader held;
        pastes->setReader(held.reader());
        std::deque<QString> answers;
        for (const Step& step : c.steps)
            run(taken.field, step, [&](const QString& text) {
                answers.push_back(text);
                QTest::keyClick(taken.field, Qt::Key_V, Qt::ControlModifier);
            });
        // Nothing moved while the first paste waits for the clipboard.
        EXPECT_TRUE(pastes->isPasting());
        while (!held.asked.empty()) {
            ASSERT_FALSE(answers.empty());
            auto done = std::move(held.asked.front());
            held.asked.pop_front();
            done(answers.front());
            answers.pop_front();
        }
        EXPECT_TRUE(answers.empty()) << "every paste read the clipboard";
        EXPECT_FALSE(pastes->isPasting());
        EXPECT_EQ(outcome(*taken.field), qt);
    }
}

// A paste asks for no more than the field holds, and the context menu's Paste takes the same road.
TEST(VazeFieldPaste, ReadsAtMostTheFieldsLengthFromKeysAndTheContextMenu) {
    ShownField shown{QString()};
    shown.field->setMaxLength(12);
    VazeFieldPaste* pastes = VazeFieldPaste::install(shown.field);
    EXPECT_EQ(VazeFieldPaste::install(shown.field), pastes) << "one taker per field";
    HeldReader held;
    pastes->setReader(held.reader());
    QTest::keyClick(shown.field, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(held.asked.size(), 1u);
    EXPECT_EQ(held.limits.back(), 12);
    held.asked.front()("Shift+Insert");
    held.asked.pop_front();
    EXPECT_EQ(shown.field->text(), QStringLiteral("Shift+Insert"));

    shown.field->selectAll();
    // Qt enables its Paste while the clipboard holds text.
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                shown.field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(shown.field, &menuEvent);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shownMenu = qobject_cast<QMenu*>(top); shownMenu && shownMenu->isVisible())
                menu = shownMenu;
        return menu != nullptr;
    }));
    auto* paste = menu->findChild<QAction*>(QStringLiteral("pasteAction"));
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    ASSERT_EQ(held.asked.size(), 1u) << "the menu's Paste reads aside too";
    held.asked.front()("menu");
    EXPECT_EQ(shown.field->text(), QStringLiteral("menu"));
}

// A glass field's paste goes through the kit's reader, later than the key, and lands whole or not at all:
// a text the field has no room for leaves it as it was and says so, as does a key typed into a full field.
TEST(VazeFieldPaste, GlassFieldsTakeAPasteWholeOrSayItDoesNotFit) {
    // Qt's own length limit, which the glass look keeps.
    const qsizetype most = QLineEdit().maxLength();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* name;
        QString start;
        bool selectAll;
        QString pasted;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"exactly the limit", {}, false, QString(most, u'x'), true},
        {"the limit in pairs of units", {}, false, QString(most / 2, u'a').replace(u'a', emoji), true},
        {"a pair across the limit", {}, false, QString(most / 2 + 1, u'a').replace(u'a', emoji), false},
        {"one past the limit", {}, false, QString(most + 1, u'x'), false},
        {"twenty megabytes", QStringLiteral("kept"), false, QString(20 << 20, u'x'), false},
        {"past the room left by the text", QStringLiteral("abc"), false, QString(most - 2, u'x'), false},
        {"within the room a selection frees", QStringLiteral("abc"), true, QString(most, u'x'), true},
    };
    const QString refusal = QStringLiteral("Not pasted: this field holds at most %1 characters.").arg(most);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownField shown{c.start};
        vazeGlassInputField(shown.field);
        ASSERT_NE(VazeFieldPaste::of(shown.field), nullptr);
        EXPECT_EQ(shown.field->maxLength(), most);
        if (c.selectAll)
            shown.field->selectAll();
        VazeGlassToolTip::hideText();
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(shown.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(VazeFieldPaste::of(shown.field)->isPasting()) << "not inside the key's turn";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !VazeFieldPaste::of(shown.field)->isPasting(); }));
        if (c.taken) {
            EXPECT_EQ(shown.field->text(), c.pasted);
            EXPECT_EQ(VazeGlassToolTip::shown(), nullptr);
        } else {
            EXPECT_EQ(shown.field->text(), c.start);
            ASSERT_NE(VazeGlassToolTip::shown(), nullptr);
            EXPECT_EQ(VazeGlassToolTip::shown()->text(), refusal);
        }
    }

    ShownField full{QString()};
    vazeGlassInputField(full.field);
    full.field->setText(QString(most, u'f'));
    VazeGlassToolTip::hideText();
    QTest::keyClick(full.field, Qt::Key_Z);
    EXPECT_EQ(full.field->text().size(), most);
    ASSERT_NE(VazeGlassToolTip::shown(), nullptr);
    EXPECT_EQ(VazeGlassToolTip::shown()->text(), refusal);
    VazeGlassToolTip::hideText();
}

} // namespace
