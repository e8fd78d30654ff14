// Byte formatter calls per second, and a file's SHA-256 in 1 MiB chunks: a 1 GiB sparse file against
// OpenSSL's own in-memory EVP speed over the same bytes (what `openssl speed -evp sha256 -bytes 1048576`
// reports), with the peak memory the hashing adds.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "foundation/VazeByteFormatter.h"
#include "foundation/VazeChecksum.h"

using namespace VevoZov;
using VedeRirurBench::statusBytes;

namespace {

void BM_ByteFormatter_Format(benchmark::State& state) {
    const std::int64_t counts[] = {0, 999, 1536, 999'999, 12'345'678, 1'000'000'000, 1'500'000'000'000};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VazeByteFormatter::format(counts[i]));
        i = (i + 1) % std::size(counts);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ByteFormatter_Format);

void BM_ByteFormatter_DurationAndRate(benchmark::State& state) {
    const double values[] = {0.4, 59.5, 3599.5, 90'000, 999.6, 2'500'000, 3e9};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VazeByteFormatter::formatDuration(values[i]));
        benchmark::DoNotOptimize(VazeByteFormatter::formatRate(values[i]));
        i = (i + 1) % std::size(values);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_ByteFormatter_DurationAndRate);

// Resident memory when the executable started, before any benchmark ran.
const double residentAtStart = statusBytes("VmRSS");

// OpenSSL's in-memory speed over 1 MiB blocks, bytes per second.
double evpSha256Speed(std::size_t totalBytes) {
    std::vector<unsigned char> block(1 << 20, 0);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < totalBytes; done += block.size())
        EVP_Digest(block.data(), block.size(), digest, &length, EVP_sha256(), nullptr);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(digest);
    return static_cast<double>(totalBytes) / elapsed.count();
}

void BM_Checksum_Sha256SparseFile1GiB(benchmark::State& state) {
    constexpr std::int64_t kSize = std::int64_t{1} << 30;
    QTemporaryDir folder;
    const QString path = folder.filePath("sparse.bin");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(kSize)) {
            state.SkipWithError("cannot create the 1 GiB sparse file");
            return;
        }
    }
    const double reference = evpSha256Speed(kSize);
    // Warm the page cache so the first iteration measures hashing, not the file system.
    VazeChecksum::sha256(path, 1 << 20);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(VazeChecksum::sha256(path, 1 << 20));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double fileSpeed =
        static_cast<double>(kSize) * static_cast<double>(state.iterations()) / elapsed.count();
    state.SetBytesProcessed(kSize * static_cast<std::int64_t>(state.iterations()));
    // Run alone (filter Checksum) so that no other benchmark's memory counts.
    state.counters["peakAboveStartMB"] = (statusBytes("VmHWM") - residentAtStart) / 1e6;
    state.counters["evpInMemoryGBps"] = reference / 1e9;
    // 1.0 is OpenSSL's own speed; the bar is 0.9.
    state.counters["ofEvpSpeed"] = fileSpeed / reference;
}
BENCHMARK(BM_Checksum_Sha256SparseFile1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
