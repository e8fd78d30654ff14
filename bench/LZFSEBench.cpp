/*
 * Times LZFSE decompression of fixture files stored in the shared material. Each fixture is
 * decoded once before timing, both to check that it decodes and to learn its output size. The
 * timed loop then decodes the same compressed bytes again on every iteration. Throughput is
 * reported in decompressed bytes.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "platform/VazeLZFSE.h"

using namespace VevoZov;

namespace {

// The encoder fixtures live in the shared material, not among the generated inputs.
std::vector<std::uint8_t> fixture(const std::string& name) {
    // A missing file leaves the stream failed, so the vector comes back empty and the decode check
    // below rejects it.
    std::ifstream in(VedeRirurBench::sharedDir() / "fixtures" / "lzfse" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LZFSE_Decode(benchmark::State& state, const std::string& name) {
    const auto compressed = fixture(name);
    // This untimed decode must succeed before timing starts, and its size feeds the throughput
    // figure.
    const auto first = VazeLZFSE::decompress(compressed);
    if (!first) {
        state.SkipWithError(("fixture missing or undecodable: " + name).c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(VazeLZFSE::decompress(compressed));
    // A 64 KB output decoded 1,000 times reports 64 MB, however small the compressed input was.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * first->size()));
}

} // namespace

// Bytes per second are output bytes.
BENCHMARK_CAPTURE(BM_LZFSE_Decode, DePack1_7MB, std::string("de-large.json.lzfse"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZFSE_Decode, Repetitive1MB, std::string("repetitive-1m.txt.lzfse"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LZFSE_Decode, Random64k, std::string("random-64k.bin.lzfse"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LZFSE_Decode, PlainTables24k, std::string("v1-tables.json.lzfse"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LZFSE_Decode, LZVN_DePack417, std::string("de-small.json.lzfse"))
    ->Unit(benchmark::kMicrosecond);
