// The model code generator on arbitrary JSON and root names: it either throws the reader's error or
// produces both languages' text, never crashing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/VedeRirurError.h"
#include "format/JSONModelCodegen.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks how many of the following bytes name the root type.
    const std::size_t nameLength = size ? std::min<std::size_t>(data[0] % 24, size - 1) : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view rootName = size ? bytes.substr(1, nameLength) : std::string_view();
    const std::string_view json = size ? bytes.substr(1 + nameLength) : bytes;
    int failures = 0;
    try {
        const std::string swift = JSONModelCodegen::jsonToSwiftCodable(json, rootName);
        if (swift.rfind("import Foundation\n\n", 0) != 0 || swift.back() == '\n')
            std::abort();
    } catch (const VedeRirurError&) {
        ++failures;
    }
    try {
        const std::string typeScript = JSONModelCodegen::jsonToTypeScriptInterface(json, rootName);
        if (typeScript.empty() || typeScript.back() == '\n')
            std::abort();
    } catch (const VedeRirurError&) {
        ++failures;
    }
    if (failures == 1)
        std::abort();
    return 0;
}
