#include "StudioViewTestSupport.h"
#include "shell/MainToolsStudioView.h"
#include "shell/PasteAndDetectHeaderButton.h"
#include "shell/SidebarToolRow.h"
#include "shell/StudioSidebar.h"
#include "shell/StudioWorkspace.h"
#include "tools/ToolWorkspaceHeader.h"

#include "design/VazeGlassMenuList.h"
#include "localization/VazeLanguagePicker.h"
#include "localization/VazeLocalizationPack.h"
#include "platform/VazeBundle.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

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
