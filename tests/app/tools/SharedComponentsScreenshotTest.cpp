/*
 * Builds one board of the shared tool components and saves it as a screenshot, once in English and
 * once in Turkish. The board holds two workspace headers side by side, a code editor with a sample
 * button beside a filled and an empty code output, two copy rows, and a row of stat and status
 * pills ending in a version pill. Each pass of the language loop makes its own state, input and
 * board, so nothing built in one language carries into the other. Each label passed in goes
 * through one two-string helper, so a single call site gives both languages.
 */
#include "tools/ToolWorkspaceHeader.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/StatPill.h"
#include "widgets/StatusBadgePill.h"
#include "widgets/StudioPalette.h"
#include "widgets/VedeRirurVersionPill.h"

#include "../StudioTestDoubles.h"
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VevoZov;
using VedeRirurCore::ToolIdentifier;
using VedeRirurTest::bind;
using VedeRirurTest::StudioState;
using VedeRirurTest::TextHolder;

namespace {

// Every component on one board, in English and in Turkish, as the tool views use them.
TEST(SharedComponentsBoard, Screenshots) {
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        // Hands both literals and this pass's language to vazeText, so each component is built
        // with its text for that language.
        auto text = [language](const char* en, const char* tr) {
            return vazeText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, language);
        };
        StudioState state;
        state.language = language;
        // Only the first of the two tools given headers below is in the favourites set.
        state.favorites.insert(ToolIdentifier::jsonStudio);
        TextHolder input;
        input.setText(
            QStringLiteral("{\n  \"name\": \"VedeRirur\",\n  \"tools\": 15,\n  \"offline\": true\n}"));

        // The board lives on the stack for one pass. Every widget and layout below is created with
        // new and ends up owned by it through the layouts, so all of them are destroyed when the
        // pass ends.
        QWidget board;
        board.setObjectName(QStringLiteral("board"));
        auto* column = new QVBoxLayout(&board);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(14);
        auto* headers = new QHBoxLayout;
        headers->setSpacing(24);
        // Equal stretch factors of 1 split the row's width evenly between the two headers.
        headers->addWidget(new ToolWorkspaceHeader(ToolIdentifier::jsonStudio, state.model()), 1);
        headers->addWidget(new ToolWorkspaceHeader(ToolIdentifier::hashAndHMAC, state.model()), 1);
        column->addLayout(headers);

        auto* panels = new QHBoxLayout;
        panels->setSpacing(14);
        // The lambda returns the button placed with the editor. It captures by reference to reach
        // the text helper, and the object name lets the button be found by name.
        panels->addWidget(new GlassCodeEditor(text("JSON input", "JSON girdisi"), bind(input), 120, [&] {
            auto* sample = new VazeButton(text("Sample", "Örnek"), VazeGlassButtonStyle{false});
            sample->setObjectName(QStringLiteral("sampleButton"));
            return sample;
        }));
        // The empty lambda and the Copy label give this output a copy button whose action does
        // nothing.
        panels->addWidget(new GlassCodeOutput(
            text("Formatted", "Biçimlendirilmiş"),
            QStringLiteral("{\"name\":\"VedeRirur\",\"tools\":15,\"offline\":true}"), 120, [] {},
            text("Copy", "Kopyala")));
        // Given an empty text and no action, so the board also shows an output with nothing in it.
        panels->addWidget(new GlassCodeOutput(text("Errors", "Hatalar"), QString(), 120));
        column->addLayout(panels);

        column->addWidget(new GlassCopyRow(
            text("SHA-256", "SHA-256"),
            QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"), [] {}));
        // Its label is chosen to be longer than the label column, so the screenshot shows how a
        // row treats a label that cannot fit.
        column->addWidget(
            new GlassCopyRow(text("A label longer than its column", "Sütununa sığmayan uzun bir etiket"),
                             QStringLiteral("short value"), [] {}));

        auto* pills = new QHBoxLayout;
        pills->setSpacing(8);
        pills->addWidget(new StatPill(text("Lines", "Satır"), QStringLiteral("128"), vedeRirurAccent()));
        pills->addWidget(
            new StatPill(text("Size", "Boyut"), QStringLiteral("4.2 KB"), VazeGlassTokens::success()));
        pills->addWidget(new StatusBadgePill(text("Valid JSON", "Geçerli JSON"), true));
        pills->addWidget(new StatusBadgePill(text("Signature mismatch", "İmza eşleşmiyor"), false));
        pills->addStretch(1);
        // The pill's provider returns an empty map, so the pill is drawn from no data.
        pills->addWidget(new VedeRirurVersionPill([] { return QVariantMap(); }));
        column->addLayout(pills);

        // The width is fixed at 980, and the height comes from the size hint taken after every
        // child has been added.
        board.resize(980, board.sizeHint().height());
        // Shown and laid out, so the text areas settle their scroll bars as on screen.
        board.show();
        // Lets the show and the layout requests it posted run before the capture.
        QApplication::processEvents();
        const QString name = language == VazeLanguage::tr ? QStringLiteral("shared-components-tr")
                                                          : QStringLiteral("shared-components-en");
        // ASSERT ends the test at the first failed save, so a failure in English skips the Turkish
        // pass.
        ASSERT_TRUE(VedeRirurTest::saveScreenshots(&board, VedeRirurTest::screenshotFolder(), name));
    }
}

} // namespace
