/*
 * Tests the YAML/JSON converter view against the studio view model over fakes. Conversions happen
 * only on button presses, and a failure shows in the status pill until the next success. Large
 * inputs go through the worker, long errors stay elided, and JSON output follows the JSON studio's
 * indent and sort settings. Copy buttons copy panel text unchanged, labels follow the language,
 * and only the error and the language trigger a refresh. The last test writes screenshots of the
 * view.
 */
#include "tools/YAMLJSONConverterView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/StatusBadgePill.h"

#include "WidgetTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassTextEditor.h"

#include "../StudioViewTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeSymbolLabel.h"
#include "format/FormatAndConvertEngine.h"
#include "studio/ToolCatalog.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using VedeRirurTest::findControl;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

namespace {

// The two languages in which every language-dependent test runs.
const VazeLanguage bothLanguages[] = {VazeLanguage::en, VazeLanguage::tr};

// Pill text shown when no error is set, per language.
QString readyText(VazeLanguage language) {
    return language == VazeLanguage::en ? QStringLiteral("Converter Ready")
                                        : QStringLiteral("Dönüştürücü Hazır");
}

class YAMLJSONConverterViewTest : public VedeRirurTest::ToolViewTest<YAMLJSONConverterView> {
protected:
    QString pillText() { return control<QLabel>("statusBadgeText")->text(); }
    QString jsonShown() { return view->jsonEditor()->editor()->text(); }
    QString yamlShown() { return view->yamlEditor()->editor()->text(); }
};

TEST_F(YAMLJSONConverterViewTest, NothingConvertsWhileTyping) {
    // The YAML side before typing, kept to show that typing into the JSON panel converts nothing.
    const QString yamlBefore = viewModel->yamlJsonRight();
    view->jsonEditor()->editor()->selectAll();
    // Selecting all first makes the typed text replace the starting sample instead of being
    // inserted into it.
    QTest::keyClicks(view->jsonEditor()->editor(), "[1, 2]");
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->yamlJsonLeft(), QStringLiteral("[1, 2]"));
    EXPECT_EQ(viewModel->yamlJsonRight(), yamlBefore);
    EXPECT_EQ(yamlShown(), yamlBefore);

    // Only the button press converts; the result must match the engine's own output for the same
    // input.
    press("jsonToYamlButton");
    EXPECT_EQ(viewModel->yamlJsonRight(), QString::fromStdString(Engine::jsonToYAML("[1, 2]")));
    EXPECT_EQ(yamlShown(), viewModel->yamlJsonRight());
}

// A failed conversion shows only in the pill: the other panel keeps its text, no toast; the error stays
// through edits until a successful conversion in either direction.
TEST_F(YAMLJSONConverterViewTest, AFailureShowsInThePillUntilTheNextSuccess) {
    struct Case {
        const char* name;
        const char* json;
        const char* yaml;
        const char* failing;    // the button that fails
        const char* errorStart; // the engine's description starts so
        const char* succeeding; // the button that clears it
    };
    // Each case sets both panels, fails one direction, then clears the error with the other. Empty
    // JSON is spaces only, while empty YAML is the empty string.
    const Case cases[] = {
        {"invalid JSON", "{\"a\": [1,", "kept: yes\n", "jsonToYamlButton",
         "JSON Error: ", "yamlToJsonButton"},
        {"empty JSON", "  ", "kept: yes\n", "jsonToYamlButton", "JSON Error: ", "yamlToJsonButton"},
        {"bad YAML indentation", "{\"kept\": true}", "a: 1\n    b: 2\n", "yamlToJsonButton",
         "YAML Error: ", "jsonToYamlButton"},
        {"empty YAML", "{\"kept\": true}", "", "yamlToJsonButton", "YAML Error: ", "jsonToYamlButton"},
    };
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            viewModel->setYamlJsonLeft(QString::fromUtf8(c.json));
            viewModel->setYamlJsonRight(QString::fromUtf8(c.yaml));
            // Clears any earlier toast so the no-toast check after the failure sees only this
            // press.
            viewModel->setToastMessage(std::nullopt);
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(pillText(), readyText(language));
            EXPECT_TRUE(view->statusPill()->isSuccess());
            EXPECT_EQ(view->statusPill()->symbolView()->symbol(), QStringLiteral("checkmark.circle.fill"));

            press(c.failing);
            EXPECT_TRUE(pillText().startsWith(QString::fromUtf8(c.errorStart))) << pillText().toStdString();
            // The pill shows the view model's error exactly; an unset error would compare against
            // an empty string and fail the startsWith check first.
            EXPECT_EQ(pillText(), viewModel->yamlJsonError().value_or(QString()));
            EXPECT_FALSE(view->statusPill()->isSuccess());
            EXPECT_EQ(view->statusPill()->symbolView()->symbol(), QStringLiteral("xmark.octagon.fill"));
            EXPECT_EQ(jsonShown(), QString::fromUtf8(c.json));
            EXPECT_EQ(yamlShown(), QString::fromUtf8(c.yaml));
            EXPECT_EQ(viewModel->toastMessage(), std::nullopt);

            // Typing into either panel keeps the error (a space after the JSON, a comment after the YAML).
            const QString error = pillText();
            // The cursor goes to the end so the space and "#" are appended to the existing text
            // rather than inserted at its start.
            view->jsonEditor()->editor()->setCursorPosition(jsonShown().size());
            QTest::keyClicks(view->jsonEditor()->editor(), " ");
            view->yamlEditor()->editor()->setCursorPosition(yamlShown().size());
            QTest::keyClicks(view->yamlEditor()->editor(), "#");
            ASSERT_TRUE(waitSettled());
            EXPECT_EQ(pillText(), error);
            EXPECT_FALSE(view->statusPill()->isSuccess());

            // A success in the other direction clears the error, even though the failing panel was
            // never fixed.
            press(c.succeeding);
            EXPECT_EQ(viewModel->yamlJsonError(), std::nullopt);
            EXPECT_EQ(pillText(), readyText(language));
            EXPECT_TRUE(view->statusPill()->isSuccess());
        }
    }
}

// Above the worker's threshold a click only starts the conversion; the result, or the error, shows once the
// worker is done, exactly as the synchronous one.
TEST_F(YAMLJSONConverterViewTest, BigInputConvertsOnTheWorker) {
    // A threshold of 0 sends every input, however small, to the worker, so each press needs
    // waitSettled before its result is read.
    view->convertWorker().setThreshold(0);
    viewModel->setYamlJsonLeft(QStringLiteral("{\"a\": [1, 2]}"));
    viewModel->setYamlJsonRight(QStringLiteral("b: true\n"));
    ASSERT_TRUE(waitSettled());
    press("jsonToYamlButton");
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->yamlJsonRight(), QString::fromStdString(Engine::jsonToYAML("{\"a\": [1, 2]}")));
    EXPECT_EQ(viewModel->yamlJsonError(), std::nullopt);

    // The same bad indentation as in the failure cases, now failing on the worker.
    viewModel->setYamlJsonRight(QStringLiteral("a: 1\n    b: 2\n"));
    press("yamlToJsonButton");
    ASSERT_TRUE(waitSettled());
    EXPECT_TRUE(viewModel->yamlJsonError().value_or(QString()).startsWith(QStringLiteral("YAML Error: ")));
    // The failed conversion leaves the JSON panel as it was.
    EXPECT_EQ(viewModel->yamlJsonLeft(), QStringLiteral("{\"a\": [1, 2]}"));
}

// The engine quotes a bad flow entry whole: the pill keeps a bounded width, head and tail shown.
TEST_F(YAMLJSONConverterViewTest, AnErrorQuotingALongInputKeepsThePillBounded) {
    // An entry of 4 + 20,000 + 4 = 20,008 characters, so an error quoting it whole is longer than
    // 20,000.
    const QString entry = QStringLiteral("head") + QString(20000, u'x') + QStringLiteral("tail");
    viewModel->setYamlJsonRight(QStringLiteral("a: {") + entry + QStringLiteral("}\n"));
    // Width before the error, so that the growth the pill may cause can be bounded below.
    const int widthBefore = view->minimumSizeHint().width();
    press("yamlToJsonButton");
    const QString error = viewModel->yamlJsonError().value_or(QString());
    ASSERT_TRUE(error.startsWith(QStringLiteral("YAML Error: ")) && error.size() > 20000)
        << error.left(200).toStdString();
    EXPECT_TRUE(pillText().startsWith(QStringLiteral("YAML Error: "))) << pillText().toStdString();
    // U+2026 is the ellipsis, showing that part of the quoted entry was elided from the pill.
    EXPECT_TRUE(pillText().contains(QChar(0x2026)));
    EXPECT_LE(view->statusPill()->textView()->sizeHint().width(), YAMLJSONConverterView::maxPillTextWidth);
    // The whole view may widen by at most the pill's capped text width.
    EXPECT_LE(view->minimumSizeHint().width(), widthBefore + YAMLJSONConverterView::maxPillTextWidth);
}

TEST_F(YAMLJSONConverterViewTest, YAMLToJSONUsesTheJSONStudiosIndentAndKeyOrder) {
    const QString yaml = QStringLiteral("zeta: 1\nalpha:\n  - x\n");
    viewModel->setYamlJsonRight(yaml);
    // The JSON studio's indent setting, which this converter reads too.
    viewModel->setJsonIndentSpaces(4);
    press("yamlToJsonButton");
    // With sorting off, keys keep their YAML order, zeta before alpha, at an indent of 4.
    EXPECT_EQ(jsonShown(), QStringLiteral("{\n    \"zeta\": 1,\n    \"alpha\": [\n        \"x\"\n    ]\n}"));
    EXPECT_EQ(jsonShown(), QString::fromStdString(Engine::yamlToJSON(yaml.toStdString(), 4, false)));

    viewModel->setJsonIndentSpaces(2);
    viewModel->setJsonSortKeys(true);
    press("yamlToJsonButton");
    // With sorting on and indent 2, alpha now comes before zeta.
    EXPECT_EQ(jsonShown(), QStringLiteral("{\n  \"alpha\": [\n    \"x\"\n  ],\n  \"zeta\": 1\n}"));
    EXPECT_EQ(viewModel->yamlJsonLeft(), jsonShown());
}

TEST_F(YAMLJSONConverterViewTest, CopiesThePanelsTextUnchanged) {
    struct Case {
        const char* button;
        const char* text;
    };
    // Empty panels and texts that are not valid JSON or YAML; copying must neither parse nor
    // reformat them.
    const Case cases[] = {
        {"copyYAMLButton", ""},
        {"copyJSONButton", ""},
        {"copyJSONButton", "{not json"},
        {"copyYAMLButton", "a: 1\n    b: [\n"},
    };
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + " \"" + c.text + "\" in " +
                         language.rawValue().toStdString());
            const QString text = QString::fromUtf8(c.text);
            // The JSON copy button reads the left panel and the YAML one reads the right.
            if (std::string(c.button) == "copyJSONButton")
                viewModel->setYamlJsonLeft(text);
            else
                viewModel->setYamlJsonRight(text);
            // The fake desktop's clipboard, primed so that an untouched clipboard can be told
            // apart.
            desktop.clipboard->text = QStringLiteral("before");
            viewModel->setToastMessage(std::nullopt);
            press(c.button);
            // An empty panel leaves the clipboard alone and says there was nothing to copy.
            const bool empty = text.isEmpty();
            EXPECT_EQ(desktop.clipboard->text, empty ? QStringLiteral("before") : text);
            EXPECT_EQ(viewModel->toastMessage(),
                      empty ? (language == VazeLanguage::en ? QStringLiteral("Nothing to copy")
                                                            : QStringLiteral("Kopyalanacak bir şey yok"))
                      : language == VazeLanguage::en ? QStringLiteral("Copied to clipboard")
                                                     : QStringLiteral("Panoya kopyalandı"));
            // Only the nothing-to-copy toast is flagged as an error.
            EXPECT_EQ(viewModel->toastIsError(), empty);
        }
    }
}

TEST_F(YAMLJSONConverterViewTest, TextsRelabelInPlace) {
    struct Probe {
        const char* name;
        QString en;
        QString tr;
    };
    const Probe probes[] = {
        {"jsonToYamlButton", QStringLiteral("JSON → YAML"), QStringLiteral("JSON → YAML")},
        {"yamlToJsonButton", QStringLiteral("YAML → JSON"), QStringLiteral("YAML → JSON")},
        {"copyJSONButton", QStringLiteral("Copy JSON"), QStringLiteral("JSON Kopyala")},
        {"copyYAMLButton", QStringLiteral("Copy YAML"), QStringLiteral("YAML Kopyala")},
    };
    for (const VazeLanguage language : bothLanguages) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (const Probe& probe : probes)
            EXPECT_EQ(control<QAbstractButton>(probe.name)->text(),
                      language == VazeLanguage::en ? probe.en : probe.tr)
                << probe.name;
        EXPECT_EQ(pillText(), readyText(language));
        EXPECT_EQ(findControl<QLabel>(view->jsonEditor(), QStringLiteral("caption"))->text(),
                  QStringLiteral("JSON"));
        EXPECT_EQ(findControl<QLabel>(view->yamlEditor(), QStringLiteral("caption"))->text(),
                  QStringLiteral("YAML"));
    }
    // Only the JSON-to-YAML button is checked for the primary style.
    EXPECT_TRUE(control<VevoZov::VazeButton>("jsonToYamlButton")->isPrimary());
}

TEST_F(YAMLJSONConverterViewTest, RefreshesOnlyForTheErrorAndTheLanguage) {
    // Counts full refreshes of the view from here on.
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    viewModel->setYamlJsonLeft(QStringLiteral("[]"));
    // Another tool's input, which must not refresh this view.
    viewModel->setSqlInput(QStringLiteral("select 1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed.count(), 0) << "the panels follow their bindings";
    EXPECT_EQ(jsonShown(), QStringLiteral("[]"));
    viewModel->setYamlJsonError(QStringLiteral("YAML Error: x"));
    // The error and the language both change before settling, and together they produce exactly
    // one refresh.
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(refreshed.count(), 1);
}

// docs/screenshots/yamlJsonConverter-en.png and -tr.png after a conversion of the sample, and
// yamlJsonConverter-error-en.png: the failure pill after invalid JSON.
TEST_F(YAMLJSONConverterViewTest, Screenshots) {
    struct Shot {
        const char* name;
        VazeLanguage language;
        bool invalid;
    };
    const Shot shots[] = {{"yamlJsonConverter-en", VazeLanguage::en, false},
                          {"yamlJsonConverter-tr", VazeLanguage::tr, false},
                          {"yamlJsonConverter-error-en", VazeLanguage::en, true}};
    // The view model's starting JSON sample, restored before each shot.
    const QString sample = viewModel->yamlJsonLeft();
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setYamlJsonLeft(sample);
        viewModel->convertJSONToYAML();
        if (shot.invalid) {
            // Cuts the sample just before its "tls" key, leaving unbalanced JSON that must fail to
            // convert.
            viewModel->setYamlJsonLeft(sample.left(sample.indexOf(QStringLiteral("\"tls\""))));
            viewModel->convertJSONToYAML();
            ASSERT_TRUE(viewModel->yamlJsonError().has_value());
        }
        // The callback receives the page the studio shows for this tool and checks that it is this
        // view.
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::yamlJsonConverter, QString::fromLatin1(shot.name),
            [](QWidget* page) {
                EXPECT_NE(qobject_cast<YAMLJSONConverterView*>(page), nullptr)
                    << "the studio shows this view";
            });
        // Every shot must come out at the same 1240 by 780 size.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

} // namespace
