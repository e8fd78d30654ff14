#include "ViewBenchSupport.h"
#include "tools/JWTInspectorView.h"
#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextEditor.h"

#include "crypto/EncodeAndCryptoEngine.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

using namespace VedeRirurBench;

constexpr const char* secret = "bench-secret";

// An HS256 token about `characters` long whose payload is claims of every JSON kind.
QString tokenOfLength(qsizetype characters) {
    std::string payload = R"({"sub":"bench","iat":1765500000,"exp":1765512000)";
    // Base64URL writes 4 characters for 3 bytes.
    const std::size_t payloadBytes = static_cast<std::size_t>(characters) * 3 / 4;
    for (int i = 0; payload.size() < payloadBytes; ++i)
        payload += ",\"claim" + std::to_string(i) + R"(":{"name":"Deep Sea Glass","ok":true,"n":)" +
                   std::to_string(i * 7) + R"(,"tags":["a","b"]})";
    payload += '}';
    return QString::fromStdString(VedeRirurCore::EncodeAndCryptoEngine::signHS256JWT(
        R"({"alg":"HS256","typ":"JWT"})", payload, secret));
}

struct JWTBench : ViewBench<JWTInspectorView> {
    explicit JWTBench(const QString& token)
        : ViewBench([&token](ToolsStudioViewModel& model) {
              model.setJwtVerifySecret(QString::fromLatin1(secret));
              model.setJwtTokenInput(token);
          }) {}
    GlassTextEditor* editor() const { return view->tokenEditor()->editor(); }
    // Typing at the end changes only the signature: header and payload still decode, the check fails.
    void placeCursorAtTheEnd() { editor()->setCursorPosition(editor()->text().size()); }
};

// One keystroke at the end of a megabyte token, measured until the verdicts and both panels show it.
void BM_JWTInspectorView_Keystroke(benchmark::State& state) {
    JWTBench bench(tokenOfLength(1024 * 1024));
    bench.placeCursorAtTheEnd();
    typeAndErase(state, bench.editor(), bench.settled());
    state.counters["threshold_chars"] = static_cast<double>(bench.view->inspectWorker().threshold());
}
BENCHMARK(BM_JWTInspectorView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A 20 MB token pasted into the emptied editor.
void BM_JWTInspectorView_Paste(benchmark::State& state) {
    const QString token = tokenOfLength(20 * 1024 * 1024);
    JWTBench bench{QString()};
    pasteAndEmpty(state, bench.editor(), token, bench.settled(),
                  [&bench] { bench.studio.viewModel->setJwtTokenInput(QString()); });
}
BENCHMARK(BM_JWTInspectorView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Where the worker threshold comes from: a keystroke decoded inside the refresh (no worker), by token size.
void BM_JWTInspectorView_InlineKeystroke(benchmark::State& state) {
    JWTBench bench(tokenOfLength(state.range(0)));
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.placeCursorAtTheEnd();
    typeAndErase(state, bench.editor(), bench.settled());
}
BENCHMARK(BM_JWTInspectorView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(32 * 1024)
    ->Arg(64 * 1024)
    ->Arg(128 * 1024)
    ->Arg(256 * 1024);

} // namespace
