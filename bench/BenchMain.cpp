/*
 * Provides the benchmark helpers and the Google Benchmark main: cached input files, memory figures
 * from /proc, and the path to the shared folder.
 */
#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include <benchmark/benchmark.h>

namespace VedeRirurBench {

const std::string* input(std::string_view relativePath) {
    static std::mutex mutex;
    // std::less<> allows lookup by string_view without building a std::string, and the mutex
    // guards the map against concurrent callers.
    static std::map<std::string, std::unique_ptr<std::string>, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(relativePath); it != cache.end())
        return it->second.get();
    const char* env = std::getenv("VEDERIRUR_BENCH_DATA");
    std::filesystem::path path = std::filesystem::path(env && *env ? env : "build/bench-data") / relativePath;
    // A file that cannot be opened leaves content null, and that null is cached too, so a missing
    // input is not looked for again.
    std::unique_ptr<std::string> content;
    if (std::ifstream in{path, std::ios::binary}) {
        std::ostringstream out;
        out << in.rdbuf();
        content = std::make_unique<std::string>(std::move(out).str());
    }
    // The pointer stays valid for the whole run because entries are never erased and each string
    // lives behind its unique_ptr.
    return cache.emplace(std::string(relativePath), std::move(content)).first->second.get();
}

const std::string* inputOrSkip(benchmark::State& state, const char* relativePath) {
    const std::string* content = input(relativePath);
    if (!content)
        state.SkipWithError((std::string("input not generated: ") + relativePath).c_str());
    return content;
}

double statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ':', 0) == 0)
            return std::stod(line.substr(key.size() + 1)) * 1024;
    return 0;
}

void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::filesystem::path sharedDir() {
    const char* env = std::getenv("VEDERIRUR_SHARED_DIR");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(VEDERIRUR_SHARED_DIR_DEFAULT);
}

} // namespace VedeRirurBench

BENCHMARK_MAIN();
