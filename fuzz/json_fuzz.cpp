// The JSON reader on arbitrary bytes: it accepts or throws its one error, the tree-free summary agrees
// with it, and whatever it accepts reads back as the same value after compact and pretty writing. Padded
// past the fast path's minimum, the reader (simdjson first) agrees with the exact reader alone, and writing
// straight from the text gives what writing the exact tree gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/VedeRirurError.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

namespace {

std::string written(const StructuredValue& value, int variant) {
    return JSONCodec::serialize(value, variant == 0 ? 0 : 3, variant == 2, 0, variant != 0);
}

void checkFastPath(std::string_view input) {
    std::string text(input);
    text.append(300, ' ');
    // Room past the end: the string itself is read in place, the views below through the padded copy.
    text.reserve(text.size() + 128);
    StructuredValue exact;
    std::string exactError;
    try {
        exact = JSONParser(text).parseRootExactly();
    } catch (const VedeRirurError& e) {
        exactError = e.message();
    }
    try {
        const StructuredValue value = JSONParser(text).parseRoot();
        if (!exactError.empty() || written(value, 0) != written(exact, 0))
            std::abort();
    } catch (const VedeRirurError& e) {
        if (e.message() != exactError)
            std::abort();
    }
    // The compact text read in place, past the string's end its spare capacity.
    try {
        const std::string compact = JSONCodec::rewrite(text, 0, false, false, text.capacity() + 1);
        if (!exactError.empty() || compact != written(exact, 0))
            std::abort();
    } catch (const VedeRirurError& e) {
        if (e.message() != exactError)
            std::abort();
    }
    for (int variant = 0; variant < 3; ++variant) {
        const JSONCodec::Rewritten both =
            JSONCodec::validateAndRewrite(text, variant == 0 ? 0 : 3, variant == 2, variant != 0);
        if (both.written != exactError.empty() || both.validation != JSONCodec::validate(text))
            std::abort();
        if (both.written && both.output != written(exact, variant))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkFastPath(text);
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
