#include "StudioViewTestSupport.h"
#include "shell/MainToolsStudioView.h"
#include "shell/PasteAndDetectHeaderButton.h"
#include "shell/SidebarToolRow.h"
#include "shell/StudioSidebar.h"
#include "shell/StudioWorkspace.h"
#include "tools/ToolWorkspaceHeader.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include "chrome/VazeWindowSheet.h"
#include "foundation/VazeAppLogger.h"

#include "design/VazeGlassMenu.h"
#include "design/VazeGlassMenuList.h"
#include "localization/VazeLanguagePicker.h"
#include "localization/VazeLocalizationPack.h"
#include "platform/VazeBundle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

using VedeRirurCore::ToolIdentifier;
using VevoZov::VazeLanguage;

namespace {

// The studio over the packs of the source tree, found as a development build finds them.
class StudioLanguagePacksTest : public VedeRirurTest::StudioViewTest {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        VevoZov::VazeBundle::overrideLayout(
            {std::nullopt, QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string())});
        resetSharedStore();
    }

    // The pack's translation of an English text, read from the file itself.
    static QString packed(VazeLanguage language, const QString& english) {
        const QString path =
            QString::fromStdString((VedeRirurTest::sourceDir() / "resources" / "Localizations").string() +
                                   '/' + language.rawValue().toStdString() + ".json");
        const auto pack = VevoZov::VazeLocalizationPack::decode(VevoZov::vazeReadPackObject(path));
        return pack ? pack->strings.value(english) : QString();
    }

    // Opens the header's language menu with a click and picks the language's entry.
    static void chooseLanguage(MainToolsStudioView& studio, VazeLanguage language) {
        QTest::mouseClick(studio.languageButton(), Qt::LeftButton);
        QMenu* menu = studio.languageButton()->menu();
        ASSERT_NE(menu, nullptr);
        VevoZov::VazeGlassMenuList* list = studio.languageButton()->menuList();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        list->setActiveAction(
            VedeRirurTest::findControl<QAction>(menu, QStringLiteral("language-") + language.rawValue()));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible());
    }

    // Right-clicks the widget and hands over the menu it opened.
    static std::unique_ptr<QMenu> rightClick(QWidget* target) {
        const QPoint at(4, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        return std::unique_ptr<QMenu>(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    }

    // What choosing a language in the header's menu does, without the menu.
    void setStudioLanguage(VazeLanguage language) {
        viewModel->setLanguage(language);
        VazeLanguage::setCurrent(language);
    }
};

TEST_F(StudioLanguagePacksTest, ChoosingGermanJapaneseOrArabicRelabelsTheWindowTheSidebarAndAToolPage) {
    viewModel->setSelectedTool(ToolIdentifier::cronParser);
    MainToolsStudioView studio(*viewModel);
    studio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio));
    QWidget* page = studio.workspace()->page(ToolIdentifier::cronParser);
    ASSERT_NE(page, nullptr);

    for (const VazeLanguage language : {VazeLanguage::de, VazeLanguage::ja, VazeLanguage::ar}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        chooseLanguage(studio, language);
        ASSERT_EQ(viewModel->language(), language);
        QCoreApplication::processEvents();
        // Each text is the pack's, and no pack keeps these in English.
        const auto expectTranslated = [&](const QString& shown, const char* english) {
            const QString translation = packed(language, QString::fromUtf8(english));
            EXPECT_FALSE(translation.isEmpty()) << english;
            EXPECT_NE(translation, QString::fromUtf8(english));
            EXPECT_EQ(shown, translation) << english;
        };
        // The window: its header and the toast that confirms the choice.
        expectTranslated(studio.pasteDetectButton()->title(), "Paste & Detect");
        expectTranslated(viewModel->toastMessage().value_or(QString()), "Language set to English");
        // The sidebar: a tool's row and the search field.
        expectTranslated(studio.sidebar()->groupRow(ToolIdentifier::cronParser)->title(), "Cron Calculator");
        expectTranslated(
            studio.sidebar()->findChild<QLineEdit*>(QStringLiteral("sidebarSearchField"))->placeholderText(),
            "Search tools...");
        // A tool's page: its header, a preset button and the schedule's description, phrase by phrase.
        expectTranslated(
            studio.workspace()->header()->findChild<QLabel*>(QStringLiteral("toolTitle"))->text(),
            "Cron Calculator");
        expectTranslated(
            VedeRirurTest::findControl<QAbstractButton>(page, QStringLiteral("cronPreset3"))->text(),
            "Midnight");
        expectTranslated(
            VedeRirurTest::findControl<QAbstractButton>(page, QStringLiteral("cronPreset0"))->text(),
            "Every 5 min");

        // The whole window takes the language's direction, the language menu with it.
        const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
        EXPECT_EQ(studio.languageButton()->layoutDirection(), direction);
        EXPECT_EQ(studio.layoutDirection(), direction);
    }
}

// A one-line field and an editor open one menu: the glass menu, the same items in the same words with the
// same chords, mirrored in Arabic; each item does what it says on either field.
TEST_F(StudioLanguagePacksTest, EveryTextFieldAndEditorOpensTheSameGlassMenuInEachLanguage) {
    viewModel->setSelectedTool(ToolIdentifier::cronParser);
    MainToolsStudioView studio(*viewModel);
    studio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio));
    QLineEdit* search = studio.sidebar()->searchField();
    auto* cron = studio.workspace()->page(ToolIdentifier::cronParser)->findChild<QLineEdit*>();
    viewModel->setSelectedTool(ToolIdentifier::jsonStudio);
    auto* editor = studio.workspace()->page(ToolIdentifier::jsonStudio)->findChild<GlassTextEditor*>();
    ASSERT_TRUE(search && cron && editor);
    const auto rows = [](const QMenu& menu) {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << (action->isSeparator()
                          ? QStringLiteral("—")
                          : action->text() + u'\t' + action->shortcut().toString(QKeySequence::PortableText));
        return texts;
    };
    const struct {
        VazeLanguage language;
        const char* words; // the items' words, "|" between them
    } cases[] = {
        {VazeLanguage::en, "Undo|Redo|Cut|Copy|Paste|Delete|Select All"},
        {VazeLanguage::de, "Rückgängig|Wiederholen|Ausschneiden|Kopieren|Einfügen|Löschen|Alles auswählen"},
        {VazeLanguage::tr, "Geri Al|Yinele|Kes|Kopyala|Yapıştır|Sil|Tümünü Seç"},
        {VazeLanguage::ar, "تراجع|إعادة|قص|نسخ|لصق|حذف|تحديد الكل"},
    };
    QStringList chords;
    for (const auto key : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
                           QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll})
        chords << QKeySequence(key).toString(QKeySequence::PortableText);
    ASSERT_EQ(chords.at(5), QStringLiteral("Del"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        setStudioLanguage(c.language);
        QCoreApplication::processEvents();
        const QStringList words = QString::fromUtf8(c.words).split(u'|');
        QStringList expected;
        for (qsizetype i = 0; i < words.size(); ++i) {
            expected << words[i] + u'\t' + chords[i];
            if (i == 1 || i == 5)
                expected << QStringLiteral("—");
        }
        for (QWidget* target :
             {static_cast<QWidget*>(search), static_cast<QWidget*>(cron), editor->viewport()}) {
            SCOPED_TRACE(target->objectName().toStdString());
            const std::unique_ptr<QMenu> menu = rightClick(target);
            ASSERT_NE(qobject_cast<VevoZov::VazeGlassMenu*>(menu.get()), nullptr);
            EXPECT_EQ(rows(*menu), expected);
            EXPECT_EQ(menu->layoutDirection(),
                      c.language == VazeLanguage::ar ? Qt::RightToLeft : Qt::LeftToRight);
        }
    }

    // Enabled as the field allows, and each item acts on the field it was opened on.
    setStudioLanguage(VazeLanguage::en);
    const auto enabled = [](const QMenu& menu) {
        QString marks;
        for (const QAction* action : menu.actions())
            if (!action->isSeparator())
                marks += action->isEnabled() ? u'1' : u'0';
        return marks;
    };
    const auto trigger = [](const QMenu& menu, const char* name) {
        menu.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    };
    search->setText(QStringLiteral("cron job"));
    search->setSelection(0, 5);
    editor->setText(QStringLiteral("{\"cron\": 1}"));
    editor->setSelection(0, 1);
    EXPECT_EQ(enabled(*rightClick(search)), QStringLiteral("0011111"));
    EXPECT_EQ(enabled(*rightClick(editor->viewport())), QStringLiteral("0011111"));
    trigger(*rightClick(search), "deleteAction");
    trigger(*rightClick(editor->viewport()), "deleteAction");
    EXPECT_EQ(search->text(), QStringLiteral("job"));
    EXPECT_EQ(editor->text(), QStringLiteral("\"cron\": 1}"));
    QApplication::clipboard()->setText(QStringLiteral("cron "));
    // A field's paste is read aside and lands a moment later.
    trigger(*rightClick(search), "pasteAction");
    EXPECT_TRUE(QTest::qWaitFor([&] { return search->text() == QStringLiteral("cron job"); }))
        << search->text().toStdString();
    search->setReadOnly(true);
    search->setEchoMode(QLineEdit::Password);
    search->selectAll();
    EXPECT_EQ(enabled(*rightClick(search)), QStringLiteral("01")) << "nothing leaves a password";
    search->clear();
    search->setReadOnly(false);
    search->setEchoMode(QLineEdit::Normal);
    EXPECT_EQ(enabled(*rightClick(search)), QStringLiteral("1000100")) << "empty, with an undo step";
}

// Where a widget's text can be selected, the widget its right-click goes to, and whether the text can be
// edited there; null for a widget whose text cannot be selected.
struct SelectableText {
    QWidget* target = nullptr;
    bool editable = false;
};

// Leaves no part of a read-only text selected.
void clearSelection(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setSelection(0, 0);
    else if (auto* viewer = qobject_cast<GlassTextViewer*>(widget))
        viewer->setSelection(0, 0);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        QTextCursor cursor = rich->textCursor();
        cursor.clearSelection();
        rich->setTextCursor(cursor);
    }
}

SelectableText selectableText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return {label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)
                    ? label
                    : nullptr,
                false};
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return {line, !line->isReadOnly()};
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return {rich->viewport(), !rich->isReadOnly()};
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return {plain->viewport(), !plain->isReadOnly()};
    if (auto* editor = qobject_cast<GlassTextEditor*>(widget))
        return {editor->viewport(), !editor->isReadOnly()};
    if (auto* viewer = qobject_cast<GlassTextViewer*>(widget))
        return {viewer->viewport(), false};
    return {};
}

// Every text a user can select, on every tool's page and in the version sheet, opens the kit's glass menu in
// the studio's language, mirrored in Arabic, with the items the text allows: Copy and Select All where it
// cannot be edited, Copy only over a selection.
TEST_F(StudioLanguagePacksTest, EverySelectableTextOpensTheGlassMenuWithTheItemsItAllows) {
    VevoZov::VazeAppLogger::shared(QString::fromLatin1(ToolsStudioViewModel::loggerName))
        ->info(QStringLiteral("A line for the sheet's list"), QStringLiteral("test"));
    MainToolsStudioView studio(*viewModel);
    studio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio));
    const auto rows = [](const QMenu& menu) {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << (action->isSeparator()
                          ? QStringLiteral("—")
                          : action->text() + u'\t' + action->shortcut().toString(QKeySequence::PortableText) +
                                (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return texts;
    };
    const struct {
        VazeLanguage language;
        const char* editable;
        const char* readOnly;
    } cases[] = {
        {VazeLanguage::en,
         "Undo\tCtrl+Z (off)|Redo\tCtrl+Shift+Z (off)|—|Cut\tCtrl+X (off)|Copy\tCtrl+C (off)|Paste\tCtrl+V|"
         "Delete\tDel (off)|—|Select All\tCtrl+A",
         "Copy\tCtrl+C (off)|Select All\tCtrl+A"},
        {VazeLanguage::ar,
         "تراجع\tCtrl+Z (off)|إعادة\tCtrl+Shift+Z (off)|—|قص\tCtrl+X (off)|نسخ\tCtrl+C (off)|لصق\tCtrl+V|"
         "حذف\tDel (off)|—|تحديد الكل\tCtrl+A",
         "نسخ\tCtrl+C (off)|تحديد الكل\tCtrl+A"},
    };
    // The kinds of selectable text that the walk must meet, so that it is known to look where they are.
    const QStringList named = {QStringLiteral("passwordText"), QStringLiteral("copyRowValue"),
                               QStringLiteral("caseText_"), QStringLiteral("logMessage")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        setStudioLanguage(c.language);
        QCoreApplication::processEvents();
        const Qt::LayoutDirection direction = c.language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
        QStringList met;
        const auto check = [&](QWidget* root, const QString& where) {
            for (QWidget* widget : root->findChildren<QWidget*>()) {
                const SelectableText text = selectableText(widget);
                if (!text.target)
                    continue;
                met << widget->objectName();
                SCOPED_TRACE((where + u' ' + widget->metaObject()->className() + u' ' + widget->objectName())
                                 .toStdString());
                // Without a selection, and with one where the text has any.
                if (!text.editable)
                    clearSelection(widget);
                QApplication::clipboard()->clear();
                const std::unique_ptr<QMenu> menu = rightClick(text.target);
                ASSERT_NE(qobject_cast<VevoZov::VazeGlassMenu*>(menu.get()), nullptr);
                EXPECT_EQ(menu->objectName(), QStringLiteral("textFieldMenu"));
                EXPECT_EQ(menu->layoutDirection(), direction);
                if (text.editable) {
                    // An editable field may hold text and an undo step already: only the words are compared.
                    QStringList words;
                    for (const QString& row : rows(*menu))
                        words << row.section(u'\t', 0, 0);
                    QStringList expected;
                    for (const QString& row : QString::fromUtf8(c.editable).split(u'|'))
                        expected << row.section(u'\t', 0, 0);
                    EXPECT_EQ(words.join(u'|').toStdString(), expected.join(u'|').toStdString());
                    continue;
                }
                auto* label = qobject_cast<QLabel*>(widget);
                const bool empty = label && label->text().isEmpty();
                QStringList expected = QString::fromUtf8(c.readOnly).split(u'|');
                if (empty)
                    expected.last() += QStringLiteral(" (off)");
                EXPECT_EQ(rows(*menu).join(u'|').toStdString(), expected.join(u'|').toStdString());
                if (empty)
                    continue;
                menu->findChild<QAction*>(QStringLiteral("selectAllAction"))->trigger();
                const std::unique_ptr<QMenu> again = rightClick(text.target);
                ASSERT_NE(again, nullptr);
                auto* copy = again->findChild<QAction*>(QStringLiteral("copyAction"));
                ASSERT_NE(copy, nullptr);
                EXPECT_TRUE(copy->isEnabled()) << "Select All leaves a selection to copy";
                copy->trigger();
                EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
            }
        };
        for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
            viewModel->setSelectedTool(tool);
            QWidget* page = studio.workspace()->page(tool);
            ASSERT_NE(page, nullptr);
            check(page, QString::fromUtf8(VedeRirurCore::rawValue(tool)));
        }
        viewModel->setIsVersionLogsSheetPresented(true);
        ASSERT_NE(studio.sheet(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio.sheet()->findChild<QLabel*>(named.last()); }, 5000));
        check(studio.sheet(), QStringLiteral("version sheet"));
        viewModel->setIsVersionLogsSheetPresented(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio.sheet() == nullptr; }, 5000));
        for (const QString& name : named)
            EXPECT_TRUE(
                std::any_of(met.cbegin(), met.cend(), [&](const QString& m) { return m.startsWith(name); }))
                << name.toStdString() << " was never met";
    }
    setStudioLanguage(VazeLanguage::en);
}

// docs/screenshots/context-menu-{field,editor}-{en,ar}.png (and @2x): the one text menu, opened on the
// sidebar's search field and on an editor, with a selection, in English and in Arabic.
TEST_F(StudioLanguagePacksTest, TextMenuScreenshots) {
    viewModel->setSelectedTool(ToolIdentifier::jsonStudio);
    MainToolsStudioView studio(*viewModel);
    studio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio));
    QLineEdit* search = studio.sidebar()->searchField();
    auto* editor = studio.workspace()->page(ToolIdentifier::jsonStudio)->findChild<GlassTextEditor*>();
    ASSERT_TRUE(search && editor);
    search->setText(QStringLiteral("json"));
    for (const VazeLanguage language : {VazeLanguage::en, VazeLanguage::ar}) {
        setStudioLanguage(language);
        QCoreApplication::processEvents();
        search->selectAll();
        editor->setSelection(0, 1);
        for (const auto& [name, target] :
             {std::pair{"field", static_cast<QWidget*>(search)}, std::pair{"editor", editor->viewport()}}) {
            const std::unique_ptr<QMenu> menu = rightClick(target);
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(VedeRirurTest::saveScreenshots(
                menu.get(), VedeRirurTest::screenshotFolder(),
                QStringLiteral("context-menu-%1-%2").arg(QLatin1String(name), language.rawValue())));
        }
    }
    setStudioLanguage(VazeLanguage::en);
}

// docs/screenshots/studio-de.png, studio-ja.png and studio-ar.png (and studio-ar@2x.png): the studio window
// in three packs' languages, each with a tool whose page holds many texts; Arabic mirrored.
TEST_F(StudioLanguagePacksTest, Screenshots) {
    const std::pair<VazeLanguage, ToolIdentifier> cases[] = {
        {VazeLanguage::de, ToolIdentifier::cronParser},
        {VazeLanguage::ja, ToolIdentifier::jsonStudio},
        {VazeLanguage::ar, ToolIdentifier::colorAndWCAG},
    };
    for (const auto& [language, tool] : cases) {
        SCOPED_TRACE(language.rawValue().toStdString());
        viewModel->setLanguage(language);
        EXPECT_FALSE(VedeRirurTest::saveStudioScreenshot(*viewModel, tool,
                                                         QStringLiteral("studio-") + language.rawValue())
                         .isNull());
    }
    // The mirrored window at scale 2 too.
    viewModel->setLanguage(VazeLanguage::ar);
    viewModel->setSelectedTool(ToolIdentifier::colorAndWCAG);
    MainToolsStudioView window(*viewModel);
    window.show();
    ASSERT_FALSE(VedeRirurTest::renderStudioWindow(window, ToolIdentifier::colorAndWCAG).isNull());
    EXPECT_TRUE(VedeRirurTest::saveScreenshotImage(VedeRirurTest::renderOnGround(&window, 2),
                                                   QStringLiteral("studio-ar@2x")));
}

} // namespace
