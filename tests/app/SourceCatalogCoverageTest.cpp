/*
 * Checks that every English text the studio shows is in the source catalog. SetUp builds a Swedish
 * pack from the catalog that maps each English text to itself in ⟦ ⟧ marks, writes it to the test
 * folder and registers that folder with the shared localization store. A fallback observer records
 * each text the store had to leave in English. The test shows the window, each tool's page, the
 * command menu, the version sheet and the menu bar popover, then expects nothing recorded.
 */
#include "SourceCatalog.h"
#include "StudioViewTestSupport.h"
#include "shell/StudioCommandMenu.h"
#include "shell/StudioWindow.h"
#include "tray/MenuBarToolsPopoverView.h"

#include "localization/VazeLocalizationPack.h"
#include "localization/VazeLocalizationStore.h"

#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

using VedeRirurCore::ToolIdentifier;
using VevoZov::VazeLanguage;
using VevoZov::VazeLocalizationStore;

namespace {

// A pack that marks every text of the source catalog, in a language no test otherwise shows: whatever the
// studio then shows in English is a text the collector never found, which no language pack can translate.
class SourceCatalogCoverageTest : public VedeRirurTest::StudioViewTest {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        const auto catalog = VedeRirurTest::loadSourceCatalog();
        ASSERT_FALSE(catalog.empty()) << "no source catalog at " << VEDERIRUR_SOURCE_CATALOG;
        VevoZov::VazeLocalizationPack pack;
        pack.code = language.rawValue();
        // Templates and plain strings go to separate tables, both keyed by the English text; for
        // example, an entry "Copy" becomes "⟦Copy⟧" in the strings table.
        for (const auto& entry : catalog)
            (entry.isTemplate ? pack.templates : pack.strings)
                .insert(entry.en, QStringLiteral("⟦%1⟧").arg(entry.en));
        const auto folder = path() / "packs";
        write("packs/" + language.rawValue().toStdString() + ".json", pack.encode().toStdString());
        VazeLocalizationStore::shared().registerSearchDirectory(toQ(folder));
        // The store calls this for each English text it finds no translation for; the set it fills
        // is read under the same mutex by missedTexts.
        VazeLocalizationStore::shared().setFallbackObserver([this](const QString& english, VazeLanguage) {
            // Texts of symbols alone ("0-9") read the same in every language.
            if (!english.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
                return;
            std::lock_guard lock(mutex);
            missed.insert(english);
        });
        // The language is set only after the pack and the observer are in place, so the texts
        // relabelled by the change are already checked.
        viewModel->setLanguage(language);
    }

    void TearDown() override {
        // Cleared before the base teardown because the observer captures this fixture and its set.
        VazeLocalizationStore::shared().setFallbackObserver({});
        StudioViewTest::TearDown();
    }

    // Returns the texts sorted, so the failure message lists them in a stable order.
    QStringList missedTexts() {
        std::lock_guard lock(mutex);
        QStringList texts(missed.begin(), missed.end());
        texts.sort();
        return texts;
    }

    const VazeLanguage language = VazeLanguage::sv;
    std::mutex mutex;
    QSet<QString> missed;
};

TEST_F(SourceCatalogCoverageTest, EveryTextTheStudioShowsIsInTheSourceCatalog) {
    StudioWindow window(*viewModel, [] {});
    window.show();
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        viewModel->setSelectedTool(tool);
        ASSERT_FALSE(VedeRirurTest::renderStudioWindow(*window.studio(), tool).isNull());
    }
    // The wait gives the menu time to build and show its items, so their texts pass through the
    // store before it is hidden.
    window.commandMenu()->popup(window.geometry().center());
    QTest::qWait(50);
    window.commandMenu()->hide();

    viewModel->setIsVersionLogsSheetPresented(true);
    // Processing events lets the presented sheet appear before it is checked and rendered.
    QCoreApplication::processEvents();
    ASSERT_NE(window.studio()->sheet(), nullptr);
    VedeRirurTest::renderOnGround(window.studio()->sheet(), 1);
    viewModel->setIsVersionLogsSheetPresented(false);

    MenuBarToolsPopoverView popover(
        *viewModel, [] {}, {ToolIdentifier::jsonStudio}, [] {});
    popover.show();
    QCoreApplication::processEvents();

    // On failure, the message lists each missed English text on its own line.
    EXPECT_TRUE(missedTexts().isEmpty()) << missedTexts().join(QStringLiteral("\n")).toStdString();
}

} // namespace
