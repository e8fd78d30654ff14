// Tools over one big value on a real X server (./dev.sh bench runs this executable under its own Xvfb): a
// regex group chip hovered over a group of 200,000 characters and of 20 MB, Base64 encoding and decoding
// of 20 MB against the URL conversion of the same text, and the line diff with one 20 MB line on a side.
// The figure is the longest single GUI-thread turn from the action until its result is on the screen
// (target 50 ms).

#include "X11BenchSupport.h"
#include "design/VazeGlassToolTip.h"
#include "tools/EncodersView.h"
#include "tools/GlassDiffList.h"
#include "tools/RegexTesterView.h"
#include "tools/TextDiffView.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassGrowingListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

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

// The line diff given its two texts one after the other, each a text of its own as a paste gives it: one
// 20 MB line on each side differing in the middle (case 0), the same without spaces (1), one 20 MB line
// against a short text (2), 20 MB of lines on each side differing in one line (3). From the first text's
// change until the rows show the diff.
void BM_BigValuesX11_LineDiff(benchmark::State& state) {
    QString left;
    QString right;
    switch (state.range(0)) {
    case 0:
    case 1:
        left = state.range(0) == 0 ? oneLine(twentyMB) : QString(twentyMB, u'x');
        right = left;
        right[right.size() / 2] = u'#';
        break;
    case 2:
        left = oneLine(twentyMB);
        right = QStringLiteral("a short text");
        break;
    default:
        left = QString::fromLatin1(textOfSize(twentyMB));
        right = left;
        right[right.size() / 2] = u'#';
        break;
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
        const QString leftPasted(left.constData(), left.size());
        const QString rightPasted(right.constData(), right.size());
        QElapsedTimer since;
        since.start();
        worst.add(timeTurn([&] { model.setDiffLeftText(leftPasted); }));
        worst.add(runTurnsUntil(shown, 60000));
        worst.add(timeTurn([&] { model.setDiffRightText(rightPasted); }));
        worst.add(runTurnsUntil(shown, 60000));
        // The rows' layout and paint after the result.
        worst.add(runTurnsUntil([] { return false; }, 300));
        state.SetIterationTime(since.nsecsElapsed() / 1e9);
        if (!shown())
            state.SkipWithError("the diff did not show");
    }
    const char* const cases[] = {"a 20 MB line each side", "a 20 MB line without spaces each side",
                                 "a 20 MB line and a short text", "20 MB of lines each side"};
    reportTurns(state, worst, 50, QString::fromLatin1(cases[state.range(0)]));
}
BENCHMARK(BM_BigValuesX11_LineDiff)
    ->ArgName("case")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
