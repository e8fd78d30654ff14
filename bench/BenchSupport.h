#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace VedeRirurBench {

// The contents of a generated input below the data folder (VEDERIRUR_BENCH_DATA, default build/bench-data),
// read once and kept; nullptr when the file is missing, so a quick run can generate only some families.
const std::string* input(std::string_view relativePath);

// The generated input, or nullptr with the benchmark skipped (saying which input is missing).
const std::string* inputOrSkip(benchmark::State& state, const char* relativePath);

// A memory figure of /proc/self/status ("VmRSS"; "VmHWM", the peak since start or the last
// resetPeakMemory()), in bytes.
double statusBytes(const std::string& key);
// Starts a new peak: the kernel sets VmHWM to the current resident size.
void resetPeakMemory();

// The shared material: VEDERIRUR_SHARED_DIR at run time, else the folder the build was configured with.
std::filesystem::path sharedDir();

} // namespace VedeRirurBench

// Skips the benchmark when its input was not generated.
#define VEDERIRUR_BENCH_INPUT(var, path)                                                                     \
    const std::string* var = ::VedeRirurBench::input(path);                                                  \
    if (!var) {                                                                                              \
        state.SkipWithError("input not generated: " path);                                                   \
        return;                                                                                              \
    }
