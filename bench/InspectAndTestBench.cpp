#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "inspect/InspectAndTestEngine.h"

using namespace VedeRirurCore;

namespace {

// What the cron view does on each keystroke: ten runs from now in a zone.
void BM_InspectAndTest_CronNext10Runs(benchmark::State& state, const char* expression, const char* zone) {
    const Date from{1773137740.0}; // 2026-03-10T10:15:40Z
    for (auto _ : state)
        benchmark::DoNotOptimize(InspectAndTestEngine::parseCron(expression, from, 10, zone));
}
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, weekdays_utc, "*/15 9-17 * * 1-5", "UTC")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, daily_new_york, "0 9 * * *", "America/New_York")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, daily_local_zone, "0 9 * * *", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, leap_day_utc, "0 0 29 2 *", "UTC")
    ->Unit(benchmark::kMicrosecond);

void BM_InspectAndTest_DiffLinesText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(left, "text/lines-100k.txt");
    VEDERIRUR_BENCH_INPUT(right, "text/lines-100k.v2.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(InspectAndTestEngine::diffLines(*left, *right));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (left->size() + right->size())));
}
BENCHMARK(BM_InspectAndTest_DiffLinesText100k)->Unit(benchmark::kMillisecond);

// One changed block in the middle, small enough for the table walk.
void BM_InspectAndTest_DiffLinesText100kOneBlock(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(left, "text/lines-100k.txt");
    const std::size_t cut = left->find('\n', left->size() / 2);
    std::string right = left->substr(0, cut);
    for (int k = 0; k < 500; ++k)
        right += "\nchanged line " + std::to_string(k);
    right += left->substr(left->find('\n', cut + 40'000));
    for (auto _ : state)
        benchmark::DoNotOptimize(InspectAndTestEngine::diffLines(*left, right));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (left->size() + right.size())));
}
BENCHMARK(BM_InspectAndTest_DiffLinesText100kOneBlock)->Unit(benchmark::kMillisecond);

// The search held to a budget of steps over two texts too far apart to align (30,000 one-letter lines in
// unrelated orders, after a shared first line): the time it takes to give up, which a caller on the GUI
// thread spends before it hands the texts on. Sizes the text diff view's inline budget.
void BM_InspectAndTest_DiffLinesGivingUp(benchmark::State& state) {
    std::string texts[2];
    std::mt19937 random(5);
    for (std::string& text : texts) {
        text = "same\n";
        for (int k = 0; k < 30'000; ++k)
            text += std::string(1, static_cast<char>('a' + random() % 26)) + "\n";
    }
    const auto steps = static_cast<std::uint64_t>(state.range(0));
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = InspectAndTestEngine::diffLinesWithin(texts[0], texts[1], steps);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (result)
            state.SkipWithError("the search fitted the budget");
        benchmark::DoNotOptimize(result);
    }
    state.counters["steps_per_ms"] =
        static_cast<double>(steps) * static_cast<double>(state.iterations()) / totalMs;
}
BENCHMARK(BM_InspectAndTest_DiffLinesGivingUp)
    ->ArgName("steps")
    ->Arg(1'000'000)
    ->Arg(2'000'000)
    ->Arg(4'000'000)
    ->Arg(8'000'000)
    ->Unit(benchmark::kMillisecond);

// ---- Long texts with few differences, against `diff -u` over the same files in the same run.

// Service-log lines, each distinct: a time, a level, a worker, a request and an id.
std::string logLine(std::size_t k) {
    static const char* const levels[] = {"INFO ", "DEBUG", "WARN ", "INFO ", "ERROR"};
    static const char* const paths[] = {"/api/orders", "/api/users/me", "/healthz", "/api/search?q=lamp"};
    return "2026-03-10T" + std::to_string(10 + k / 360'000 % 14) + ":" + std::to_string(10 + k / 6000 % 50) +
           ":" + std::to_string(10 + k / 100 % 50) + "." + std::to_string(100 + k % 100) + "Z " +
           levels[k % 5] + " [worker-" + std::to_string(k % 8) + "] GET " + paths[k % 4] +
           " id=" + std::to_string(k * 7919) + " status=200\n";
}

struct DiffPair {
    std::string left;
    std::string right;
    std::filesystem::path leftPath;
    std::filesystem::path rightPath;
    double diffMilliseconds = 0; // `diff -u` over the two files, the best of three runs
};

// `lines` log lines against the same with `edits` single-line edits spread evenly at seeded places, each
// a changed, an inserted or a deleted line in turn; both written to files for `diff`.
const DiffPair& diffPair(const char* name, std::size_t lines, std::size_t edits) {
    static std::map<std::string, DiffPair> pairs;
    DiffPair& pair = pairs[name];
    if (!pair.left.empty())
        return pair;
    std::mt19937 random(static_cast<unsigned>(lines));
    std::vector<std::size_t> at(edits);
    for (std::size_t e = 0; e < edits; ++e)
        at[e] = lines / edits * e + random() % (lines / edits);
    std::size_t next = 0;
    for (std::size_t k = 0; k < lines; ++k) {
        const std::string line = logLine(k);
        pair.left += line;
        if (next < edits && at[next] == k) {
            switch (next++ % 3) {
            case 0:
                pair.right +=
                    "2026-03-10T10:13:30.100Z ERROR [worker-0] GET /api/orders id=" + std::to_string(k) +
                    " status=500\n";
                break;
            case 1:
                pair.right += line + "2026-03-10T10:20:10.100Z WARN  [worker-0] slow response took=2400ms\n";
                break;
            default:
                break; // deleted
            }
        } else {
            pair.right += line;
        }
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vederirur-bench-diff-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir);
    pair.leftPath = dir / "left.log";
    pair.rightPath = dir / "right.log";
    std::ofstream(pair.leftPath, std::ios::binary) << pair.left;
    std::ofstream(pair.rightPath, std::ios::binary) << pair.right;
    const std::string command =
        "diff -u '" + pair.leftPath.string() + "' '" + pair.rightPath.string() + "' > /dev/null";
    pair.diffMilliseconds = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
            pair.diffMilliseconds = 0; // no `diff` here: no ratio
            break;
        }
        pair.diffMilliseconds = std::min(pair.diffMilliseconds, elapsed.count());
    }
    std::filesystem::remove_all(dir);
    return pair;
}

// The engine's diff of the pair; counters: the edits found, `diff -u`'s time and the ratio to it.
void diffAgainstDiffU(benchmark::State& state, const char* name, std::size_t lines, std::size_t edits) {
    const DiffPair& pair = diffPair(name, lines, edits);
    double total = 0;
    std::int64_t changed = 0;
    bool tooMany = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const DiffResult result = InspectAndTestEngine::diffLines(pair.left, pair.right);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        total += elapsed.count();
        changed = result.addedCount + result.removedCount;
        tooMany = result.tooManyDifferences;
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * (pair.left.size() + pair.right.size())));
    state.counters["changedLines"] = static_cast<double>(changed);
    state.counters["tooManyDifferences"] = tooMany;
    state.counters["diffUms"] = pair.diffMilliseconds;
    if (pair.diffMilliseconds > 0)
        state.counters["ofDiffUTime"] =
            total / static_cast<double>(state.iterations()) / pair.diffMilliseconds;
}

// The 125,448-line log with one line changed, one inserted and one deleted.
BENCHMARK_CAPTURE(diffAgainstDiffU, log125kThreeEdits, "log125k", 125'448, 3)
    ->Name("BM_InspectAndTest_DiffLog125kThreeEdits")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// 0.1 % of the lines edited.
BENCHMARK_CAPTURE(diffAgainstDiffU, lines100kSparse, "lines100k", 100'000, 100)
    ->Name("BM_InspectAndTest_DiffLines100kTenthPercent")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(diffAgainstDiffU, lines1mSparse, "lines1m", 1'000'000, 1000)
    ->Name("BM_InspectAndTest_DiffLines1MTenthPercent")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
