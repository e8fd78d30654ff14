#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder of the fuzzing process's own under the temporary folder, removed with all it holds when the
// process ends the ordinary way (the end of a libFuzzer run, or of a corpus replay). Kept as a function-local
// static, it is made once per process.
class FuzzScratchFolder {
public:
    explicit FuzzScratchFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            std::abort();
    }
    ~FuzzScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
