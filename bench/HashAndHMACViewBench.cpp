#include "BenchSupport.h"
#include "FieldViewBench.h"
#include "ViewBenchSupport.h"
#include "tools/HashAndHMACView.h"
#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassSecretField.h"
#include "widgets/GlassTextEditor.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

using namespace VedeRirurBench;

struct HashBench : ViewBench<HashAndHMACView> {
    explicit HashBench(const QString& message)
        : ViewBench([&message](ToolsStudioViewModel& model) {
              model.setHashHMACSecret(QStringLiteral("an-example-pepper"));
              model.setHashInput(message);
          }) {}
    GlassTextEditor* editor() const { return view->editor()->editor(); }
    void placeCursorInTheMiddle() { editor()->setCursorPosition(editor()->text().size() / 2); }
};

QString fileText(const std::string& content) {
    return QString::fromUtf8(content.data(), static_cast<qsizetype>(content.size()));
}

// One keystroke in the middle of a megabyte message with a secret, until all seven digests show it.
void BM_HashAndHMACView_Keystroke(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(input, "json/doc-1m.json");
    HashBench bench(fileText(*input));
    bench.placeCursorInTheMiddle();
    typeAndErase(state, bench.editor(), bench.settled());
    state.counters["threshold_chars"] = static_cast<double>(bench.view->hashWorker().threshold());
}
BENCHMARK(BM_HashAndHMACView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A 20 MB message pasted into the emptied editor, with a secret.
void BM_HashAndHMACView_Paste(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(input, "json/doc-20m.json");
    const QString text = fileText(*input);
    HashBench bench{QString()};
    pasteAndEmpty(state, bench.editor(), text, bench.settled(),
                  [&bench] { bench.studio.viewModel->setHashInput(QString()); });
}
BENCHMARK(BM_HashAndHMACView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A paste into the emptied HMAC secret: 20 MB, which the field refuses whole, or as much as it holds, kept
// whole and laid out by the field.
void BM_HashAndHMACView_SecretPaste(benchmark::State& state) {
    HashBench bench(QStringLiteral("message"));
    measureFieldPaste(state, bench.view->secretField()->field(), QString(state.range(0), u'k'),
                      bench.settled());
}
BENCHMARK(BM_HashAndHMACView_SecretPaste)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(20 * 1000 * 1000)
    ->Arg(GlassSecretField::maximumLength);

// A letter and a backspace at the end of an HMAC secret as long as the field holds.
void BM_HashAndHMACView_SecretKeystroke(benchmark::State& state) {
    HashBench bench(QStringLiteral("message"));
    measureFieldKeystrokes(state, bench.view->secretField()->field(),
                           QString(GlassSecretField::maximumLength, u'k'), bench.settled());
}
BENCHMARK(BM_HashAndHMACView_SecretKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Where the worker threshold comes from: a keystroke hashed inside the refresh (no worker), by message size.
void BM_HashAndHMACView_InlineKeystroke(benchmark::State& state) {
    HashBench bench(jsonOfLength(state.range(0)));
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.placeCursorInTheMiddle();
    typeAndErase(state, bench.editor(), bench.settled());
}
BENCHMARK(BM_HashAndHMACView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(128 * 1024)
    ->Arg(256 * 1024)
    ->Arg(512 * 1024)
    ->Arg(1024 * 1024);

} // namespace
