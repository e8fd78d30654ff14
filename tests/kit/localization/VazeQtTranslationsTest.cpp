/*
 * Tests that applying a language switches Qt's own texts and layout direction. A line edit's
 * right-click menu and the standard Cancel button are read under English, German and Japanese. The
 * choice of Qt translation file is checked for languages Qt has, shares with a related language,
 * or lacks.
 */
#include "../KitTestSupport.h"

#include "localization/VazeQtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

using namespace VevoZov;

namespace {

class VazeQtTranslationsTest : public VevoZovTest::KitEnvironment {
protected:
    // Qt's language is process-wide, so English is restored after each test for the tests that
    // follow.
    void TearDown() override {
        vazeApplyQtLanguage(VazeLanguage::en);
        KitEnvironment::TearDown();
    }

    // The texts of a text field's right-click menu, as Qt makes it.
    static QStringList contextMenuTexts() {
        QLineEdit field;
        // The caller owns the menu, so the unique_ptr deletes it; section keeps only the text
        // before a tab, dropping the shortcut.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        return texts;
    }

    static QString cancelButtonText() {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    }
};

TEST_F(VazeQtTranslationsTest, GermanAndJapaneseTranslateTheRightClickMenuAndTheDialogButtons) {
    vazeApplyQtLanguage(VazeLanguage::en);
    const QStringList english = contextMenuTexts();
    // The English baseline must hold "&Undo" and "Cancel" so the translated texts below are
    // compared against known English.
    ASSERT_TRUE(english.contains(QStringLiteral("&Undo"))) << english.join(u'|').toStdString();
    ASSERT_EQ(cancelButtonText(), QStringLiteral("Cancel"));

    const struct {
        VazeLanguage language;
        const char* undo;
        const char* cancel;
    } cases[] = {
        {VazeLanguage::de, "&Rückgängig", "Abbrechen"},
        {VazeLanguage::ja, "元に戻す(&U)", "キャンセル"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        // Installed with the studio's run packages (qt6-translations-l10n).
        ASSERT_FALSE(vazeQtTranslationFile(c.language).isEmpty())
            << "Qt's translations are missing: install qt6-translations-l10n";
        vazeApplyQtLanguage(c.language);
        const QStringList texts = contextMenuTexts();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.undo))) << texts.join(u'|').toStdString();
        EXPECT_EQ(cancelButtonText(), QString::fromUtf8(c.cancel));
    }
    // Back in English, Qt's texts are English again.
    vazeApplyQtLanguage(VazeLanguage::en);
    // Equal to the baseline, so the earlier translator was removed and not stacked.
    EXPECT_EQ(contextMenuTexts(), english);
}

TEST_F(VazeQtTranslationsTest, ChoosesTheFileOfTheLanguageOrOfItsParentAndNoneWhereQtHasNone) {
    EXPECT_TRUE(vazeQtTranslationFile(VazeLanguage::en).isEmpty());
    // pt-PT borrows Qt's pt_BR file and the Chinese scripts map to zh_CN and zh_TW; English needs
    // no file and gets an empty path.
    EXPECT_TRUE(vazeQtTranslationFile(VazeLanguage::de).endsWith(QStringLiteral("/qtbase_de.qm")));
    EXPECT_TRUE(vazeQtTranslationFile(VazeLanguage::ptBR).endsWith(QStringLiteral("/qtbase_pt_BR.qm")));
    EXPECT_TRUE(vazeQtTranslationFile(VazeLanguage::ptPT).endsWith(QStringLiteral("/qtbase_pt_BR.qm")));
    EXPECT_TRUE(vazeQtTranslationFile(VazeLanguage::zhHans).endsWith(QStringLiteral("/qtbase_zh_CN.qm")));
    EXPECT_TRUE(vazeQtTranslationFile(VazeLanguage::zhHant).endsWith(QStringLiteral("/qtbase_zh_TW.qm")));
    // Languages Qt ships no translation for (the README names them).
    for (const VazeLanguage language :
         {VazeLanguage::az, VazeLanguage::el, VazeLanguage::hi, VazeLanguage::id, VazeLanguage::ms,
          VazeLanguage::nb, VazeLanguage::ro, VazeLanguage::sv, VazeLanguage::th, VazeLanguage::vi})
        EXPECT_TRUE(vazeQtTranslationFile(language).isEmpty()) << language.rawValue().toStdString();
}

TEST_F(VazeQtTranslationsTest, QtsOwnWindowsTakeTheLanguagesDirection) {
    vazeApplyQtLanguage(VazeLanguage::ar);
    // Arabic makes the application right-to-left and a menu made afterwards follows it; Turkish
    // turns it back.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft);
    vazeApplyQtLanguage(VazeLanguage::tr);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

} // namespace
