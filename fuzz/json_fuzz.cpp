// The JSON reader on arbitrary bytes: it accepts or throws its one error, the tree-free summary agrees
// with it, and whatever it accepts reads back as the same value after compact and pretty writing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "JSONCodec.h"
#include "JSONParser.h"
#include "VedeRirurError.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StructuredValue value;
    std::string error;
    try {
        value = JSONParser(text).parseRoot();
    } catch (const VedeRirurError& e) {
        error = e.message();
    }
    try {
        const auto summary = JSONParser(text).summarizeRoot();
        if (!error.empty() || summary.kind != value.kind())
            std::abort();
    } catch (const VedeRirurError& e) {
        if (e.message() != error)
            std::abort();
    }
    (void)JSONCodec::validate(text);
    if (!error.empty())
        return 0;
    const std::string compact = JSONCodec::serialize(value, 0, false, 0, false);
    if (!(JSONParser(compact).parseRoot() == value))
        std::abort();
    const std::string pretty = JSONCodec::serialize(value, 3, false, 0, true);
    if (!(JSONParser(pretty).parseRoot() == value))
        std::abort();
    const std::string sorted = JSONCodec::serialize(value, 2, true, 0, true);
    if (JSONCodec::serialize(JSONParser(sorted).parseRoot(), 0, true, 0, false) !=
        JSONCodec::serialize(value, 0, true, 0, false))
        std::abort();
    return 0;
}
