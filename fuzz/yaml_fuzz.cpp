// The YAML writer and reader: any JSON value written as YAML reads back as the same value, and any text the
// YAML reader accepts gives a value that also survives a write and a read. Bad input only ever fails with
// the engines' error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "JSONParser.h"
#include "VedeRirurError.h"
#include "YAMLCodec.h"
#include "YAMLParser.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const StructuredValue value = JSONParser(text).parseRoot();
        if (!(YAMLParser::parse(YAMLCodec::serializeYAML(value, 0)) == value))
            std::abort();
    } catch (const VedeRirurError&) {
    }
    try {
        // Values read from YAML may hold NaN, which never equals itself: compare the written texts.
        const std::string written = YAMLCodec::serializeYAML(YAMLParser::parse(text), 0);
        if (YAMLCodec::serializeYAML(YAMLParser::parse(written), 0) != written)
            std::abort();
    } catch (const VedeRirurError&) {
    }
    return 0;
}
