// The YAML writer and reader: any JSON value, and the input as a string in each place, written as YAML reads
// back as the same value, and any text the YAML reader accepts gives a value that also survives a write and
// a read. Bad input only ever fails with the engines' error. A one-line text after a key reads the same on a
// line long enough to be read in the walk that scans it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "format/YAMLCodec.h"
#include "format/YAMLParser.h"
#include "json/JSONParser.h"

using namespace VedeRirurCore;

namespace {

// The written value of the text, or the error's message.
std::string reading(const std::string& text) {
    try {
        return YAMLCodec::serializeYAML(YAMLParser::parse(text), 0);
    } catch (const VedeRirurError& error) {
        return "error: " + error.message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const StructuredValue value = JSONParser(text).parseRoot();
        if (!(YAMLParser::parse(YAMLCodec::serializeYAML(value, 0)) == value))
            std::abort();
    } catch (const VedeRirurError&) {
    }
    // The text as a string in every place the writer puts one: a value, a list item, a key (a long one is
    // explicit) and the whole document.
    if (UnicodeText::isValidUTF8(text)) {
        const StructuredValue string = StructuredValue::string(std::string(text));
        const StructuredValue placed = StructuredValue::array(
            {StructuredValue::object({{std::string(text), string}, {"v", string}}), string,
             StructuredValue::object(
                 {{"k", StructuredValue::object({{std::string(text), StructuredValue::array({string})}})}})});
        for (const StructuredValue* value : {&placed, &string})
            if (!(YAMLParser::parse(YAMLCodec::serializeYAML(*value, 0)) == *value))
                std::abort();
    }
    try {
        // Values read from YAML may hold NaN, which never equals itself: compare the written texts.
        const std::string written = YAMLCodec::serializeYAML(YAMLParser::parse(text), 0);
        if (YAMLCodec::serializeYAML(YAMLParser::parse(written), 0) != written)
            std::abort();
    } catch (const VedeRirurError&) {
    }
    if (text.find_first_of("\r\n") == std::string_view::npos) {
        const std::string line = "v: " + std::string(text);
        if (reading(line) != reading(line + std::string(4096, ' ')))
            std::abort();
    }
    return 0;
}
