// Tools over one big value on a real X server (./dev.sh bench runs this executable under its own Xvfb): a
// regex group chip hovered over a group of 200,000 characters and of 20 MB, a runaway regex replaced while
// it runs, Base64 encoding and decoding of 20 MB against the URL conversion of the same text, the line diff
// with one 20 MB line on a side and with 30,000 short lines in unrelated orders, YAML → JSON of 20 MB of
// YAML and Format In-Place of 20 MB of JSON. The figure is the longest single GUI-thread turn from the action
// until its result is on the screen (target 50 ms); the idle page's longest turn over the same time is the
// reference.

#include "X11BenchSupport.h"
#include "design/VazeGlassToolTip.h"
#include "tools/EncodersView.h"
#include "tools/GlassDiffList.h"
#include "tools/JSONStudioView.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/RegexTesterView.h"
#include "tools/TextDiffView.h"
#include "tools/YAMLJSONConverterView.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassGrowingListView.h"
#include "widgets/GlassTextEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using X11Bench::application;
using X11Bench::desktopViewModel;
using X11Bench::reportTurns;
using X11Bench::runTurnsUntil;
using X11Bench::textOfSize;
using X11Bench::timeTurn;
using X11Bench::Turns;

constexpr qsizetype twentyMB = 20 << 20;

// A view of the tool over a view model of the desktop, in a window of the studio's workspace size.
template <typename View>
struct ToolPage {
    VevoZov::VazeNotificationCenter center;
    std::unique_ptr<ToolsStudioViewModel> model = desktopViewModel(center);
    std::unique_ptr<View> view;

    bool open(benchmark::State& state, const std::function<void(ToolsStudioViewModel&)>& seed) {
        if (!application()) {
            state.SkipWithError("no X display: ./dev.sh bench runs these under Xvfb");
            return false;
        }
        VevoZov::VazeGlassToolTip::install();
        seed(*model);
        view = std::make_unique<View>(*model);
        view->resize(940, 640);
        view->show();
        runTurnsUntil([this] { return view->isSettled(); }, 120000);
        return true;
    }
};

// One line of `bytes` without line breaks: JSON lines run together.
QString oneLine(qsizetype bytes) {
    QByteArray text = textOfSize(bytes);
    text.replace('\n', ' ');
    return QString::fromLatin1(text);
}

// Pointing at the first group's chip of the first match (pattern ^(.+)$ over one line of that many
// characters without spaces): from the tooltip request until the tooltip is on the screen.
void BM_BigValuesX11_RegexChipHover(benchmark::State& state) {
    const auto characters = static_cast<qsizetype>(state.range(0));
    ToolPage<RegexTesterView> page;
    if (!page.open(state, [characters](ToolsStudioViewModel& model) {
            model.setRegexFlags({});
            model.setRegexPattern(QStringLiteral("^(.+)$"));
            model.setRegexTestText(QString(characters, u'x'));
        }))
        return;
    RegexTesterView& view = *page.view;
    runTurnsUntil([&view] { return view.isSettled() && view.matchModel()->rowCount() > 0; }, 120000);
    if (view.matchModel()->rowCount() == 0) {
        state.SkipWithError("the pattern did not match");
        return;
    }
    QAbstractItemView* list = view.matchList();
    const QModelIndex first = view.matchModel()->index(0);
    const RegexMatchDelegate::Layout layout = RegexMatchDelegate::layout(first, list->viewport()->width());
    if (layout.chips.empty()) {
        state.SkipWithError("no chip to point at");
        return;
    }
    const QPoint at = list->visualRect(first).topLeft() + layout.chips.front().center().toPoint();
    Turns worst;
    for (auto _ : state) {
        VevoZov::VazeGlassToolTip::hideText();
        runTurnsUntil([] { return false; }, 100);
        QElapsedTimer since;
        since.start();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        worst.add(timeTurn([&] { QApplication::sendEvent(list->viewport(), &help); }));
        const auto onScreen = [] {
            const VevoZov::VazeGlassToolTip* tip = VevoZov::VazeGlassToolTip::shown();
            return tip && tip->windowHandle() && tip->windowHandle()->isExposed();
        };
        worst.add(runTurnsUntil(onScreen));
        // Its paint.
        worst.add(runTurnsUntil([] { return false; }, 50));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (!onScreen())
            state.SkipWithError("no tooltip showed");
    }
    VevoZov::VazeGlassToolTip::hideText();
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_BigValuesX11_RegexChipHover)
    ->ArgName("characters")
    ->Arg(200000)
    ->Arg(twentyMB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A pattern that backtracks on every line replaced while it runs: (a+)+$ over 3,000 lines of 21 × a and "!",
// "m (Lines)" on, then a! set once its evaluation is running on the worker. The iteration's time runs from
// the replacement until the new pattern's 3,000 matches show (target: within 100 ms of an idle turn).
void BM_BigValuesX11_RegexRunawayReplaced(benchmark::State& state) {
    ToolPage<RegexTesterView> page;
    if (!page.open(state, [](ToolsStudioViewModel& model) {
            model.setRegexFlags({.anchorsMatchLines = true});
            model.setRegexPattern(QStringLiteral("b"));
            QString lines;
            for (int i = 0; i < 3'000; ++i)
                lines += QString(21, u'a') + QStringLiteral("!\n");
            model.setRegexTestText(lines);
        }))
        return;
    RegexTesterView& view = *page.view;
    ToolsStudioViewModel& model = *page.model;
    LatestOnlyWorker& worker = view.evaluationWorker();
    Turns worst;
    bool replacedWhileRunning = true;
    for (auto _ : state) {
        model.setRegexPattern(QStringLiteral("(a+)+$"));
        runTurnsUntil([&worker] { return worker.isRunning(); }, 5000);
        runTurnsUntil([] { return false; }, 100);
        replacedWhileRunning = replacedWhileRunning && worker.isRunning();
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([&model] { model.setRegexPattern(QStringLiteral("a!")); }));
        const auto shown = [&view] { return view.isSettled() && view.matchModel()->rowCount() == 3'000; };
        worst.add(runTurnsUntil(shown));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (!shown())
            state.SkipWithError("the new pattern's matches did not show");
        model.setRegexPattern(QStringLiteral("b"));
        runTurnsUntil([&view, &worker] { return view.isSettled() && !worker.isRunning(); }, 120000);
    }
    state.counters["replaced_while_running"] = replacedWhileRunning ? 1 : 0;
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_BigValuesX11_RegexRunawayReplaced)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Base64 of 20 MB of text, encoded (range 0) or decoded (range 1, 20 MB of Base64): from the button's
// click until the output shows the result.
void BM_BigValuesX11_Base64(benchmark::State& state) {
    const bool decode = state.range(0) != 0;
    const QByteArray plain = textOfSize(decode ? twentyMB / 4 * 3 : twentyMB);
    const QString input = QString::fromLatin1(decode ? plain.toBase64() : plain);
    const qsizetype expected = decode ? plain.size() : (plain.size() + 2) / 3 * 4;
    ToolPage<EncodersView> page;
    if (!page.open(state, [&input](ToolsStudioViewModel& model) {
            model.setEncoderMode(EncoderSubMode::base64);
            model.setBase64URLSafe(false);
            model.setBase64Input(input);
        }))
        return;
    EncodersView& view = *page.view;
    ToolsStudioViewModel& model = *page.model;
    auto* button = view.findChild<QAbstractButton*>(decode ? QStringLiteral("decodeButton")
                                                           : QStringLiteral("encodeButton"));
    const auto shown = [&] {
        return model.base64Output().size() == expected && view.isSettled() &&
               view.base64Output()->content().size() == expected;
    };
    Turns worst;
    for (auto _ : state) {
        model.setBase64Output(QString());
        runTurnsUntil([&view] { return view.isSettled(); });
        runTurnsUntil([] { return false; }, 100);
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([button] { button->click(); }));
        worst.add(runTurnsUntil(shown, 60000));
        worst.add(runTurnsUntil([] { return false; }, 50));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (!shown())
            state.SkipWithError("the result did not show");
    }
    reportTurns(state, worst, 50, decode ? QStringLiteral("decode") : QStringLiteral("encode"));
}
BENCHMARK(BM_BigValuesX11_Base64)
    ->ArgName("decode")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The URL page given the text Base64 encodes above (20 MB): from the input's change until its encoded and
// decoded rows show it; the reference for the Base64 figures.
void BM_BigValuesX11_URLConversion(benchmark::State& state) {
    const QString input = QString::fromLatin1(textOfSize(twentyMB));
    ToolPage<EncodersView> page;
    if (!page.open(state, [](ToolsStudioViewModel& model) {
            model.setEncoderMode(EncoderSubMode::urlAndQuery);
            model.setUrlInput(QStringLiteral("https://example.com/?a=1"));
        }))
        return;
    EncodersView& view = *page.view;
    ToolsStudioViewModel& model = *page.model;
    Turns worst;
    for (auto _ : state) {
        model.setUrlInput(QStringLiteral("https://example.com/?a=1"));
        runTurnsUntil([&view] { return view.isSettled(); });
        runTurnsUntil([] { return false; }, 100);
        const QString pasted(input.constData(), input.size());
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([&] { model.setUrlInput(pasted); }));
        worst.add(runTurnsUntil([&view] { return view.isSettled(); }, 60000));
        worst.add(runTurnsUntil([] { return false; }, 50));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
    }
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_BigValuesX11_URLConversion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A line after "same", then 30,000 one-letter lines in an order of the seed's (about 60 KB): two seeds give
// texts too far apart to align.
QString shuffledLetters(unsigned seed) {
    std::mt19937 random(seed);
    QString text = QStringLiteral("same\n");
    for (int k = 0; k < 30'000; ++k)
        text += QChar(u'a' + static_cast<char16_t>(random() % 26)) + QStringLiteral("\n");
    return text;
}

// The line diff given its texts one after the other, each a text of its own as a paste gives it: one 20 MB
// line on each side differing in the middle (case 0), the same without spaces (1), one 20 MB line against a
// short text (2), 20 MB of lines on each side differing in one line (3); 30,000 short lines pasted into
// both sides, then 30,000 in an unrelated order into the right (4). From the first paste until the rows
// show the last diff.
void BM_BigValuesX11_LineDiff(benchmark::State& state) {
    struct Paste {
        bool right;
        QString text;
    };
    std::vector<Paste> pastes;
    switch (state.range(0)) {
    case 0:
    case 1: {
        const QString left = state.range(0) == 0 ? oneLine(twentyMB) : QString(twentyMB, u'x');
        QString right = left;
        right[right.size() / 2] = u'#';
        pastes = {{false, left}, {true, right}};
        break;
    }
    case 2:
        pastes = {{false, oneLine(twentyMB)}, {true, QStringLiteral("a short text")}};
        break;
    case 3: {
        const QString left = QString::fromLatin1(textOfSize(twentyMB));
        QString right = left;
        right[right.size() / 2] = u'#';
        pastes = {{false, left}, {true, right}};
        break;
    }
    default: {
        const QString one = shuffledLetters(5);
        pastes = {{false, one}, {true, one}, {true, shuffledLetters(6)}};
        break;
    }
    }
    ToolPage<TextDiffView> page;
    if (!page.open(state, [](ToolsStudioViewModel& model) {
            model.setDiffLeftText(QString());
            model.setDiffRightText(QString());
        }))
        return;
    TextDiffView& view = *page.view;
    ToolsStudioViewModel& model = *page.model;
    const auto shown = [&view] { return view.isSettled() && view.diffList()->model()->rowCount() > 0; };
    Turns worst;
    for (auto _ : state) {
        model.setDiffLeftText(QString());
        model.setDiffRightText(QString());
        runTurnsUntil([&view] { return view.isSettled(); });
        runTurnsUntil([] { return false; }, 100);
        QElapsedTimer since;
        since.start();
        for (const Paste& paste : pastes) {
            const QString pasted(paste.text.constData(), paste.text.size());
            worst.add(timeTurn([&] {
                if (paste.right)
                    model.setDiffRightText(pasted);
                else
                    model.setDiffLeftText(pasted);
            }));
            worst.add(runTurnsUntil(shown, 60000));
        }
        // The rows' layout and paint after the result.
        worst.add(runTurnsUntil([] { return false; }, 300));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (!shown())
            state.SkipWithError("the diff did not show");
    }
    const char* const cases[] = {"a 20 MB line each side", "a 20 MB line without spaces each side",
                                 "a 20 MB line and a short text", "20 MB of lines each side",
                                 "30,000 short lines, then another order on the right"};
    reportTurns(state, worst, 50, QString::fromLatin1(cases[state.range(0)]));
}
BENCHMARK(BM_BigValuesX11_LineDiff)
    ->ArgName("case")
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// An editor that holds the text whole, every row indexed.
bool shows(GlassCodeEditor* panel, const QString& text) {
    GlassTextEditor* editor = panel->editor();
    return editor->text().size() == text.size() && !editor->isIndexing();
}

// How long a big result is watched after it shows: past the worker's rest, when it hands its memory back.
constexpr int watchedAfterMs = LatestOnlyWorker::restMs + 1000;

// YAML → JSON of 20 MB of YAML (records of nested mappings and lists; about 33 million characters of JSON
// come out): from the button's click until the JSON panel shows every row of the result, and on while the
// worker rests. The first round replaces the sample JSON, the others the JSON of the round before (the
// indent width changes each round).
void BM_BigValuesX11_YAMLToJSON(benchmark::State& state) {
    QString yaml;
    yaml.reserve(twentyMB + 256);
    for (int k = 0; yaml.size() < twentyMB; ++k)
        yaml += QStringLiteral("- id: %1\n  name: Deep Sea Glass\n  ok: true\n  size:\n    width: 640\n"
                               "    height: 480\n  tags:\n    - glass\n    - sea\n")
                    .arg(k);
    ToolPage<YAMLJSONConverterView> page;
    if (!page.open(state, [&yaml](ToolsStudioViewModel& model) { model.setYamlJsonRight(yaml); }))
        return;
    YAMLJSONConverterView& view = *page.view;
    ToolsStudioViewModel& model = *page.model;
    auto* button = view.findChild<QAbstractButton*>(QStringLiteral("yamlToJsonButton"));
    const auto shown = [&](qsizetype before) {
        return model.yamlJsonLeft().size() != before && view.isSettled() &&
               shows(view.jsonEditor(), model.yamlJsonLeft());
    };
    Turns worst;
    qsizetype characters = 0;
    int round = 0;
    for (auto _ : state) {
        model.setJsonIndentSpaces(round++ % 2 == 0 ? 2 : 4);
        runTurnsUntil([] { return false; }, 100);
        const qsizetype before = model.yamlJsonLeft().size();
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([button] { button->click(); }));
        worst.add(runTurnsUntil([&] { return shown(before); }, 120000));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        worst.add(runTurnsUntil([] { return false; }, watchedAfterMs));
        characters = model.yamlJsonLeft().size();
        if (!shown(before) || model.yamlJsonError())
            state.SkipWithError("the JSON did not show");
    }
    state.counters["json_characters"] = static_cast<double>(characters);
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_BigValuesX11_YAMLToJSON)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Format In-Place of 20 MB of JSON on one line, the caret at its end as a paste leaves it: from the button's
// click until the input shows every row of the formatted text, and on while the worker rests. first_row is
// the input's first row in view then (0: the top).
void BM_BigValuesX11_FormatInPlace(benchmark::State& state) {
    QString json = QStringLiteral("[");
    json.reserve(twentyMB + 256);
    while (json.size() < twentyMB)
        json += QStringLiteral(R"({"id":1,"name":"Deep","ok":true,"tags":["a","b"]},)");
    json += QStringLiteral("{}]");
    ToolPage<JSONStudioView> page;
    if (!page.open(state, [](ToolsStudioViewModel& model) { model.setJsonInput(QString()); }))
        return;
    JSONStudioView& view = *page.view;
    ToolsStudioViewModel& model = *page.model;
    GlassTextEditor* editor = view.editor()->editor();
    auto* button = view.findChild<QAbstractButton*>(QStringLiteral("formatInPlaceButton"));
    const auto shown = [&] {
        return model.jsonInput().size() != json.size() && view.isSettled() &&
               shows(view.editor(), model.jsonInput());
    };
    Turns worst;
    qsizetype firstRow = 0;
    for (auto _ : state) {
        model.setJsonInput(json);
        runTurnsUntil([&] { return view.isSettled() && shows(view.editor(), json); }, 120000);
        editor->setCursorPosition(json.size());
        runTurnsUntil([] { return false; }, 300);
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([button] { button->click(); }));
        worst.add(runTurnsUntil(shown, 120000));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        worst.add(runTurnsUntil([] { return false; }, watchedAfterMs));
        firstRow = std::max(firstRow, editor->firstVisibleRow());
        if (!shown())
            state.SkipWithError("the formatted text did not show");
    }
    state.counters["first_row"] = static_cast<double>(firstRow);
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_BigValuesX11_FormatInPlace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: the line diff's page with its seeded texts, left alone for three seconds.
void BM_BigValuesX11_Idle(benchmark::State& state) {
    ToolPage<TextDiffView> page;
    if (!page.open(state, [](ToolsStudioViewModel&) {}))
        return;
    Turns worst;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        worst.add(runTurnsUntil([] { return false; }, 3000));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
    }
    reportTurns(state, worst, 50);
}
BENCHMARK(BM_BigValuesX11_Idle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
