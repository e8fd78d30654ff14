/*
 * Checks the SVG optimizer view against DesignAndColorEngine::optimizeSVG called directly. It
 * covers the size and saving pills, the notes strip, the decimals stepper, both copy buttons,
 * relabelling, locale-independent percentages and layout. The fixture's helpers set the input
 * through the view model and wait for it to settle, then read the pills, the visible notes and the
 * output panel. Further tests check with xmllint and rsvg-convert that the seeded input and its
 * output are well-formed and render nearly alike. Others run the computation on a latched worker
 * to check that a copy waits for the newest result, and save screenshots, one of a wrapped
 * multi-line drawing.
 */
#include "tools/SVGOptimizerView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"

#include "../StudioViewTestSupport.h"
#include "TestSupport.h"
#include "ToolWorkerLatch.h"
#include "WidgetTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassChipStrip.h"
#include "widgets/GlassStepper.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include "../../kit/KitTestSupport.h"
#include "../viewmodel/StudioFakes.h"

#include "design/DesignAndColorEngine.h"
#include "design/VazeButton.h"
#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using VedeRirurTest::findControl;
using VedeRirurTest::ToolViewTest;
using VevoZov::VazeButton;
using VevoZov::VazeLanguage;

namespace {

class SVGOptimizerViewTest : public ToolViewTest<SVGOptimizerView> {
protected:
    // Sets the input through the view model and requires the view to settle before the caller
    // reads anything.
    void input(const QString& svg) {
        viewModel->setSvgInput(svg);
        ASSERT_TRUE(waitSettled());
    }
    // Returns the three pills in display order: original size, optimized size, saving.
    std::vector<QString> pills() { return {pill("originalPill"), pill("optimizedPill"), pill("savedPill")}; }
    // A hidden strip reads as no notes, so a hidden strip and an empty one compare alike.
    QStringList notes() {
        return view->notesStrip()->isVisible() ? view->notesStrip()->chips() : QStringList();
    }
    // Reference output at the given precision; only the optimized text is used from the engine's
    // result.
    QString engineOutput(const QString& svg, int precision) {
        return QString::fromStdString(
            VedeRirurCore::DesignAndColorEngine::optimizeSVG(svg.toStdString(), precision).optimizedSVG);
    }
};

// The seeded input at the default two decimals: the output matches the engine, the notes list
// removals with a count in parentheses, the saving is positive with one decimal, and the original
// pill counts bytes.
TEST_F(SVGOptimizerViewTest, TheSeededExportShowsItsNotesAndASaving) {
    const QString seeded = viewModel->svgInput();
    EXPECT_EQ(view->output()->content(), engineOutput(seeded, 2));
    EXPECT_TRUE(view->notesStrip()->isVisible());
    // Joining the chips with '|' lets each pattern anchor a note at the start of a chip, either at
    // the beginning or right after a separator.
    const QString all = notes().join(u'|');
    for (const char* note : {"Editor namespaces", "data-name attributes"})
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("(^|\\|)\u2713 %1 \\(\\d+\\)").arg(QString::fromLatin1(note)))
                .match(all)
                .hasMatch())
            << all.toStdString();
    const QRegularExpressionMatch saved =
        QRegularExpression(QStringLiteral("^(\\d+\\.\\d)%$")).match(pill("savedPill"));
    ASSERT_TRUE(saved.hasMatch()) << pill("savedPill").toStdString();
    EXPECT_GT(saved.captured(1).toDouble(), 0);
    // The pill counts UTF-8 bytes, which differ from the QString length for any non-ASCII input.
    EXPECT_EQ(pill("originalPill"), QStringLiteral("%1 B").arg(seeded.toUtf8().size()));
}

TEST_F(SVGOptimizerViewTest, BlankUnchangedAndTrailingBlankInputs) {
    const QString plain =
        QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="8" height="8"/></svg>)");
    // plain is ASCII only, so its QString size equals its byte count.
    const QString size = QStringLiteral("%1 B").arg(plain.size());
    struct Case {
        const char* name;
        QString input;
        std::vector<QString> pills;
        QStringList notes;
        QString output;
    };
    // Worked trailing case: plain is 74 bytes, so with "  \n" the original is 77 B and the
    // optimized 74 B. The saving is 300 / 77 = 3.896…, shown as "3.9%". A blank input counts as 0
    // B rather than its five characters and shows no notes.
    const Case cases[] = {
        {"empty", QString(), {"0 B", "0 B", "0.0%"}, {}, QString()},
        {"blank", QStringLiteral(" \n\t  "), {"0 B", "0 B", "0.0%"}, {}, QString()},
        {"nothing to change", plain, {size, size, "0.0%"}, {}, plain},
        {"trailing blanks",
         plain + QStringLiteral("  \n"),
         {QStringLiteral("%1 B").arg(plain.size() + 3), size,
          QString::number(300.0 / (plain.size() + 3), 'f', 1) + u'%'},
         {QStringLiteral("\u2713 Collapsed whitespace")},
         plain},
    };
    // Cases run in sequence on the same view, so each case also checks that the previous case's
    // notes and output are replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input(c.input);
        EXPECT_EQ(pills(), c.pills);
        EXPECT_EQ(view->notesStrip()->isVisible(), !c.notes.isEmpty());
        EXPECT_EQ(notes(), c.notes);
        EXPECT_EQ(view->output()->content(), c.output);
        // An empty result reads as a dash.
        EXPECT_EQ(view->output()->view()->text(), c.output.isEmpty() ? QStringLiteral("\u2014") : c.output);
    }
    // A blank input leaves nothing to copy: neither button touches the clipboard, and each says so.
    for (const QString& blank : {QString(), QStringLiteral(" \n\t ")}) {
        input(blank);
        for (const char* button : {"copyOptimizedButton", "copyButton"}) {
            SCOPED_TRACE(button);
            desktop.clipboard->text = QStringLiteral("before");
            // Clearing the toast first makes the check below prove that this press set "Nothing to
            // copy".
            viewModel->setToastMessage(std::nullopt);
            VedeRirurTest::click(findControl(view.get(), QString::fromLatin1(button)));
            EXPECT_EQ(desktop.clipboard->text, QStringLiteral("before"));
            EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Nothing to copy"));
            // Unlike a successful copy, the empty case is flagged as an error toast.
            EXPECT_TRUE(viewModel->toastIsError());
        }
    }
}

// The stepper starts at 2 decimals and clamps to the range 0 to 4. Each end disables its button,
// and the output is re-rounded at each precision.
TEST_F(SVGOptimizerViewTest, TheStepperRoundsAndStopsAtZeroAndFour) {
    input(QStringLiteral(R"(<svg><circle cx="12.34567" cy="1.5" r="2.71828"/></svg>)"));
    GlassStepper* stepper = view->stepper();
    auto* up = stepper->incrementButton();
    auto* down = stepper->decrementButton();
    EXPECT_EQ(stepper->labelView()->text(), QStringLiteral("Decimals: 2"));
    // From 2, two clicks reach 4; the third finds the button disabled.
    for (int i = 0; i < 3; ++i)
        VedeRirurTest::click(up);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->svgDecimalPrecision(), 4) << "stops at 4";
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(stepper->labelView()->text(), QStringLiteral("Decimals: 4"));
    EXPECT_TRUE(notes().contains(QStringLiteral("\u2713 Rounded decimals to 4dp")));
    // At 4dp, 12.34567 becomes 12.3457 and 2.71828 becomes 2.7183, while cy="1.5" is expected
    // unchanged.
    EXPECT_EQ(view->output()->content(),
              QStringLiteral(R"(<svg><circle cx="12.3457" cy="1.5" r="2.7183"/></svg>)"));

    // Four clicks take 4 down to 0; the fifth finds the button disabled.
    for (int i = 0; i < 5; ++i)
        VedeRirurTest::click(down);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->svgDecimalPrecision(), 0) << "stops at 0";
    EXPECT_FALSE(down->isEnabled());
    EXPECT_TRUE(up->isEnabled());
    EXPECT_TRUE(notes().contains(QStringLiteral("\u2713 Rounded decimals to 0dp")));
    // At 0dp, 12.34567 becomes 12 and 2.71828 becomes 3, while cy is expected to stay 1.5.
    EXPECT_EQ(view->output()->content(), QStringLiteral(R"(<svg><circle cx="12" cy="1.5" r="3"/></svg>)"));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    // The stepper label follows the language while keeping the current value.
    EXPECT_EQ(stepper->labelView()->text(), QStringLiteral("Ondalık: 0"));
}

TEST_F(SVGOptimizerViewTest, BothCopiesCopyTheExactTextWithTheirToasts) {
    struct Case {
        const char* button;
        VazeLanguage language;
        const char* toast;
    };
    const Case cases[] = {
        {"copyOptimizedButton", VazeLanguage::en, "Optimized SVG copied"},
        {"copyOptimizedButton", VazeLanguage::tr, "Optimize SVG kopyalandı"},
        {"copyButton", VazeLanguage::en, "Copied to clipboard"},
        {"copyButton", VazeLanguage::tr, "Panoya kopyalandı"},
    };
    // Both buttons in both languages must copy this same engine output of the seeded input at two
    // decimals.
    const QString expected = engineOutput(viewModel->svgInput(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.toast);
        viewModel->setLanguage(c.language);
        ASSERT_TRUE(waitSettled());
        // Clearing the clipboard to no value keeps a press that copies nothing from passing on the
        // previous case's text.
        desktop.clipboard->text.reset();
        VedeRirurTest::click(findControl(view.get(), QString::fromLatin1(c.button)));
        EXPECT_EQ(desktop.clipboard->text, expected);
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(c.toast));
        EXPECT_FALSE(viewModel->toastIsError());
    }
}

TEST_F(SVGOptimizerViewTest, TextsRelabelInPlace) {
    struct Probe {
        const char* pill;
        const char* en;
        const char* tr;
    };
    const Probe probes[] = {
        {"originalPill", "Original", "Orijinal"},
        {"optimizedPill", "Optimized", "Optimize"},
        {"savedPill", "Saved", "Tasarruf"},
    };
    // The button is looked up once, so relabelling must change its text in place rather than
    // replace the widget.
    auto* copy = findControl<VazeButton>(view.get(), QStringLiteral("copyOptimizedButton"));
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::tr), VazeLanguage(VazeLanguage::en)}) {
        const bool tr = language == VazeLanguage::tr;
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (const Probe& probe : probes)
            EXPECT_EQ(pillLabel(probe.pill), QString::fromUtf8(tr ? probe.tr : probe.en));
        EXPECT_EQ(copy->text(),
                  tr ? QStringLiteral("Optimize SVG Kopyala") : QStringLiteral("Copy Optimized SVG"));
        EXPECT_EQ(findControl<QLabel>(view->editor(), QStringLiteral("caption"))->text(),
                  tr ? QStringLiteral("HAM SVG KODU") : QStringLiteral("RAW SVG MARKUP"));
        EXPECT_EQ(findControl<QLabel>(view->output(), QStringLiteral("caption"))->text(),
                  tr ? QString::fromUtf8("OPTİMİZE EDİLMİŞ SVG") : QStringLiteral("OPTIMIZED SVG"));
        // The output panel's own copy button relabels too, separately from the view's copy button.
        EXPECT_EQ(view->output()->copyButton()->text(),
                  tr ? QStringLiteral("Kopyala") : QStringLiteral("Copy"));
    }
}

// Switches both the C locale and Qt's default locale to Turkish, where the decimal separator is a
// comma. It reads the pills, then restores both locales before the expectations run.
TEST_F(SVGOptimizerViewTest, SavedReadsWithAFullStopUnderATurkishLocale) {
    // Copied into a std::string because the next setlocale call may overwrite the buffer this
    // pointer refers to.
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQtLocale;
    // setlocale returns null when the locale is unavailable; the test is then skipped with both
    // locales still unchanged.
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8"))
        GTEST_SKIP() << "the tr_TR.UTF-8 locale is not installed (locales-all); skipping";
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    input(QStringLiteral("<svg>  <g/>  </svg>   "));
    const QString saved = pill("savedPill");
    const QString optimized = pill("optimizedPill");
    std::setlocale(LC_ALL, savedLocale.c_str());
    QLocale::setDefault(savedQtLocale);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d%$")).match(saved).hasMatch())
        << saved.toStdString();
    EXPECT_FALSE(saved.contains(u','));
    // savedText formats a percentage with one decimal and a full stop: 12.25 gives "12.3%".
    EXPECT_EQ(SVGOptimizerView::savedText(12.25), QStringLiteral("12.3%"));
    // The optimized pill is the byte size of the engine's output for the same input.
    EXPECT_EQ(optimized,
              QStringLiteral("%1 B").arg(engineOutput(QStringLiteral("<svg>  <g/>  </svg>   "), 2).size()));
}

// The notes strip hides its horizontal bar, yet a vertical wheel turn must still scroll it
// sideways.
TEST_F(SVGOptimizerViewTest, TheNotesStripScrollsSidewaysWithTheWheel) {
    GlassChipStrip* strip = view->notesStrip();
    strip->setChips({QStringLiteral("\u2713 first note, quite long"),
                     QStringLiteral("\u2713 second note, longer still"), QStringLiteral("\u2713 third")});
    // At 120 px the strip is narrower than the three chips, so the scroll bar gets a positive
    // maximum.
    strip->setFixedWidth(120);
    strip->show();
    // Flushes pending layout requests so the scroll range reflects the chips before it is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
    const QPointF at(10, 5);
    // An angle delta of -120 on the vertical axis is one wheel notch; it must move the horizontal
    // bar forward from 0.
    QWheelEvent wheel(at, strip->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(strip->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
}

// ---- Oracles: xmllint and rsvg-convert with python3-pil ----

std::string shellQuoted(const std::string& path) {
    // Single quotes keep a temporary path that contains spaces as one shell argument.
    return "'" + path + "'";
}

// Opening with WriteOnly truncates the file. The result is false when the file cannot be opened or
// when write returns -1.
bool writeText(const std::filesystem::path& path, const QString& text) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// A zero status from std::system means the command ran and exited with 0; its output and errors
// are discarded.
bool haveCommand(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// This uses external tools as oracles. Both texts must pass xmllint, and when the renderer and the
// imaging library are present, their renderings must differ by under 1 %.
TEST_F(SVGOptimizerViewTest, TheSeededInputAndItsOutputAreWellFormedAndRenderAlike) {
    if (!haveCommand("xmllint --version"))
        GTEST_SKIP() << "xmllint not installed (libxml2-utils); skipping";
    VedeRirurTest::TempDir dir;
    const auto input = dir.path() / "input.svg";
    const auto output = dir.path() / "output.svg";
    ASSERT_TRUE(writeText(input, viewModel->svgInput()));
    ASSERT_TRUE(writeText(output, view->output()->content()));
    // xmllint --noout parses the file without printing it and exits with 0 only when the file is
    // well-formed.
    EXPECT_EQ(std::system(("xmllint --noout " + shellQuoted(input.string())).c_str()), 0);
    EXPECT_EQ(std::system(("xmllint --noout " + shellQuoted(output.string())).c_str()), 0);

    if (!haveCommand("rsvg-convert --version"))
        GTEST_SKIP() << "rsvg-convert not installed (librsvg2-bin); skipping the rendering";
    // Debian's interpreter, where python3-pil lives (another python3 may come first on PATH).
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (!haveCommand(python + " -c 'import PIL'"))
        GTEST_SKIP() << "python3-pil not installed; skipping the rendering";
    // Rasterises each SVG at 256 by 256 into a PNG beside it, named with ".png" appended.
    for (const auto& svg : {input, output})
        ASSERT_EQ(std::system(("rsvg-convert -w 256 -h 256 -f png -o " + shellQuoted(svg.string() + ".png") +
                               " " + shellQuoted(svg.string()))
                                  .c_str()),
                  0);
    // The script takes the mean absolute per-channel RGBA difference, averages it over the four
    // channels and scales it to a percentage of 255. Identical images give 0.
    QProcess compare;
    compare.start(QString::fromStdString(python),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys\n"
                                  "from PIL import Image, ImageChops, ImageStat\n"
                                  "a = Image.open(sys.argv[1]).convert('RGBA')\n"
                                  "b = Image.open(sys.argv[2]).convert('RGBA')\n"
                                  "assert a.size == b.size\n"
                                  "m = ImageStat.Stat(ImageChops.difference(a, b)).mean\n"
                                  "print(sum(m) / len(m) / 255 * 100)\n"),
                   QString::fromStdString(input.string() + ".png"),
                   QString::fromStdString(output.string() + ".png")});
    // Allows the comparison 30 seconds before failing.
    ASSERT_TRUE(compare.waitForFinished(30000));
    ASSERT_EQ(compare.exitCode(), 0) << compare.readAllStandardError().toStdString();
    bool ok = false;
    // A non-numeric printout leaves ok false and fails the test instead of comparing 0.
    const double percent = QString::fromUtf8(compare.readAllStandardOutput()).trimmed().toDouble(&ok);
    ASSERT_TRUE(ok);
    // Two decimals move the 12.34567 radius by 0.00433 of 64: a sliver of edge pixels.
    EXPECT_LT(percent, 1.0);
}

// ---- On the worker ----

TEST_F(SVGOptimizerViewTest, ACopyWhilePendingCopiesTheNewerResult) {
    // Sets the threshold on this fixture directly, without the worker subclass, so this
    // computation also goes to the worker.
    view->setWorkerThreshold(0);
    ToolWorkerLatch latch(view->outputWorker());
    viewModel->setSvgInput(QStringLiteral("<svg>  <g/></svg>"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(latch.waitUntilHeld());
    // While the latch holds the first input, the working mark must show.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return findControl<QLabel>(view.get(), "workingMark")->isVisible(); }));
    viewModel->setSvgInput(QStringLiteral("<svg>  <rect/></svg>"));
    VedeRirurTest::click(view->output()->copyButton());
    EXPECT_FALSE(desktop.clipboard->text.has_value()) << "nothing copied before the result";
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return desktop.clipboard->text.has_value(); }));
    // The second input comes back with the whitespace between tags removed, and that is what the
    // panel's copy button must copy.
    EXPECT_EQ(*desktop.clipboard->text, QStringLiteral("<svg><rect/></svg>"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Copied to clipboard"));
}

// Both panels' wells start at the same height, and that height must not move when the notes strip
// goes from visible to hidden.
TEST_F(SVGOptimizerViewTest, BothWellsStartTogetherAndHoldStillAsNotesComeAndGo) {
    const auto wellTops = [this] {
        // Flushes layout and events so the positions are read after any show or hide of the notes
        // strip.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const auto top = [this](QWidget* panel) {
            // Maps each panel's child named "well" into view coordinates and keeps only its top.
            return panel->findChild<QWidget*>(QStringLiteral("well"))->mapTo(view.get(), QPoint()).y();
        };
        return std::pair{top(view->findChild<QWidget*>(QStringLiteral("svgInputEditor"))),
                         top(view->findChild<QWidget*>(QStringLiteral("svgOutput")))};
    };
    // The seeded input produces notes, so the first measurement is taken with the strip shown.
    ASSERT_FALSE(notes().isEmpty());
    const auto withNotes = wellTops();
    EXPECT_EQ(withNotes.first, withNotes.second);
    // This markup produces no notes, as the blank-inputs test shows, so the strip hides.
    input(QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="8" height="8"/></svg>)"));
    ASSERT_TRUE(notes().isEmpty());
    EXPECT_EQ(wellTops(), withNotes);
}

// ---- Screenshots ----

// docs/screenshots/svgOptimizer-en.png and svgOptimizer-tr.png: the seeded export at two decimals.
TEST_F(SVGOptimizerViewTest, Screenshots) {
    // Each language is saved at scales 1 and 2.
    for (const auto& [name, language] :
         {std::pair{"svgOptimizer-en", VazeLanguage::en}, std::pair{"svgOptimizer-tr", VazeLanguage::tr}}) {
        SCOPED_TRACE(name);
        viewModel->setLanguage(language);
        for (const int scale : {1, 2}) {
            const QImage image =
                VedeRirurTest::saveStudioScreenshot(*viewModel, VedeRirurCore::ToolIdentifier::svgOptimizer,
                                                    QString::fromLatin1(name), {}, scale);
            // The image size scales with the factor: 2480 by 1560 at scale 2.
            EXPECT_EQ(image.size(), QSize(1240, 780) * scale);
        }
    }
}

// A drawing as Inkscape saves it: attributes one per indented line, namespaces and style="…" values wider
// than the input.
const char* const inkscapeDrawing = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!-- Created with Inkscape (http://www.inkscape.org/) -->

<svg
   width="64mm"
   height="48mm"
   viewBox="0 0 64 48"
   version="1.1"
   id="svg1"
   inkscape:version="1.3.2 (091e20e, 2023-11-25, custom)"
   sodipodi:docname="release-badge.svg"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   xmlns="http://www.w3.org/2000/svg"
   xmlns:svg="http://www.w3.org/2000/svg">
  <sodipodi:namedview
     id="namedview1"
     pagecolor="#ffffff"
     bordercolor="#000000"
     borderopacity="0.25"
     inkscape:showpageshadow="2"
     inkscape:pageopacity="0.0"
     inkscape:pagecheckerboard="0"
     inkscape:deskcolor="#d1d1d1"
     inkscape:document-units="mm" />
  <defs
     id="defs1" />
  <g
     inkscape:label="Layer 1"
     inkscape:groupmode="layer"
     id="layer1">
    <rect
       style="fill:#2a7fff;fill-opacity:1;stroke:#0b3d91;stroke-width:0.79375;stroke-linecap:round;stroke-linejoin:round;stroke-dasharray:none;stroke-opacity:1;paint-order:stroke fill markers"
       id="rect1"
       width="56"
       height="40"
       x="4"
       y="4"
       ry="6" />
    <path
       style="fill:none;stroke:#ffffff;stroke-width:2.11667;stroke-linecap:round;stroke-linejoin:round;stroke-opacity:1"
       d="m 16,24 6,6 L 44,16"
       id="path1"
       sodipodi:nodetypes="ccc" />
  </g>
</svg>
)svg";

// docs/screenshots/svgOptimizer-inkscape-en.png: the drawing in the input, each wrapped attribute on the row
// of its indentation; no row shows only the indentation.
TEST_F(SVGOptimizerViewTest, AnInkscapeDrawingWrapsWithoutBlankRows) {
    // The drawing above goes into the input editor. Its long lines must wrap, and no wrapped row
    // may consist only of indentation.
    viewModel->setLanguage(VazeLanguage::en);
    const QString drawing = QString::fromUtf8(inkscapeDrawing);
    viewModel->setSvgInput(drawing);
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::svgOptimizer,
            QStringLiteral("svgOptimizer-inkscape-en"),
            [&drawing](QWidget* page) {
                // The callback inspects the input editor on the page that is about to be captured.
                auto* editor = findControl<GlassCodeEditor>(page, QStringLiteral("svgInputEditor"))->editor();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                // Row queries wait until the editor has finished indexing, for up to 10 seconds.
                ASSERT_TRUE(QTest::qWaitFor([editor] { return !editor->isIndexing(); }, 10000));
                ASSERT_EQ(editor->text(), drawing);
                // More rows than text lines proves that long lines such as the style values wrap.
                ASSERT_GT(editor->rowCount(), drawing.count(u'\n') + 1);
                for (qsizetype row = 0; row < editor->rowCount(); ++row) {
                    // rowRange gives each row's start and end offsets into the text, so shown is
                    // exactly that row's characters.
                    const auto [from, to] = editor->rowRange(row);
                    const QStringView shown = QStringView(drawing).sliced(from, to - from);
                    // An empty row, from a blank line of the drawing, is allowed; a non-empty row
                    // of only whitespace is not.
                    EXPECT_FALSE(!shown.isEmpty() && shown.trimmed().isEmpty()) << "row " << row;
                }
                // From the namespaces down to the first long style="…".
                editor->verticalScrollBar()->setValue(
                    static_cast<int>(editor->rowOf(drawing.indexOf(QStringLiteral("xmlns:inkscape")))));
            },
            scale);
        // Both scales give the studio window size times the scale factor.
        EXPECT_EQ(image.size(), QSize(1240, 780) * scale);
    }
}

} // namespace
