/*
 * Scans every .h and .cpp file under the engines directory, takes its top-level folder as its
 * layer and checks each quoted include against that layer. An include from the file's own folder
 * passes; any other must name a known folder with a strictly lower layer, so groups on the same
 * layer cannot include one another. Only lines that start with #include and a double quote are
 * read, so angle-bracket includes are never checked.
 */
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// The engine folders from the bottom up: a file includes from its own folder or from one of a lower
// layer, never sideways between tool groups nor upward.
const std::map<std::string, int> kLayerOfFolder = {
    {"base", 0},    {"json", 1},   {"format", 2},     {"crypto", 2},
    {"inspect", 2}, {"design", 2}, {"generators", 2}, {"studio", 3},
};

TEST(EngineGroupLayeringTest, EveryEngineFileIncludesOnlyItsOwnGroupOrALowerOne) {
    const std::filesystem::path engines = VedeRirurTest::sourceDir() / "engines";
    int filesRead = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engines)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::filesystem::path relative = entry.path().lexically_relative(engines);
        SCOPED_TRACE(relative.string());
        const std::string folder = relative.begin()->string();
        const auto own = kLayerOfFolder.find(folder);
        ASSERT_NE(own, kLayerOfFolder.end()) << "an engine folder without a layer";
        ++filesRead;
        std::istringstream lines(VedeRirurTest::readFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            constexpr std::string_view kProjectInclude = "#include \"";
            if (!line.starts_with(kProjectInclude))
                continue;
            const std::size_t slash = line.find('/');
            // The first slash must come before the closing quote, so a quoted include that names a
            // bare header without a folder fails here.
            ASSERT_LT(slash, line.find('"', kProjectInclude.size()))
                << line << ": an include without its folder";
            const std::string target = line.substr(kProjectInclude.size(), slash - kProjectInclude.size());
            if (target == folder)
                continue;
            const auto layer = kLayerOfFolder.find(target);
            ASSERT_NE(layer, kLayerOfFolder.end()) << "includes from " << target;
            EXPECT_LT(layer->second, own->second) << "includes from " << target;
        }
    }
    // Keeps a wrong source path, which would yield no files, from letting the test pass with
    // nothing checked.
    EXPECT_GT(filesRead, 0);
}

} // namespace
