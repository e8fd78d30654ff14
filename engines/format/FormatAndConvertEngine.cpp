/*
 * Backs the format-and-convert facade by handing each call to JSONParser, JSONCodec,
 * JSONModelCodegen, the YAML codec and parser, the SQL formatter or TextCaseAndBaseEngine. JSON
 * calls choose compact or pretty output by the indent and flag they pass to JSONCodec. The YAML
 * conversions pass through a StructuredValue: jsonToYAML parses with parseJSON, and yamlToJSON
 * serializes YAMLParser's value with prettyJSON. reverseLines is the only operation that does its
 * own work, on the lines UnicodeText::splitLines gives.
 */
#include "format/FormatAndConvertEngine.h"

#include <algorithm>
#include <vector>

#include "base/UnicodeText.h"
#include "format/JSONModelCodegen.h"
#include "format/SQLFormatterEngine.h"
#include "format/YAMLCodec.h"
#include "format/YAMLParser.h"
#include "json/JSONParser.h"

namespace VedeRirurCore::FormatAndConvertEngine {
namespace {

std::string prettyJSON(const StructuredValue& value, std::int64_t indentSpaces, bool sortKeys) {
    // An indent of 0 becomes 1 and one of 20 becomes 8, so pretty output always has some
    // indentation.
    return JSONCodec::serialize(value, std::clamp<std::int64_t>(indentSpaces, 1, 8), sortKeys, 0, true);
}

} // namespace

StructuredValue parseJSON(std::string_view json) {
    return JSONParser(json).parseRoot();
}

std::string formatJSON(std::string_view json, std::int64_t indentSpaces, bool sortKeys) {
    return JSONCodec::rewrite(json, std::clamp<std::int64_t>(indentSpaces, 1, 8), sortKeys, true);
}

std::string minifyJSON(std::string_view json, bool sortKeys) {
    // An indent of 0 with the last flag false asks JSONCodec for compact output.
    return JSONCodec::rewrite(json, 0, sortKeys, false);
}

std::string minifyJSON(const char* json, bool sortKeys) {
    return JSONCodec::rewrite(json, 0, sortKeys, false);
}

std::string minifyJSON(const std::string& json, bool sortKeys) {
    // A std::string keeps a null after its characters, so capacity() + 1 bytes from data() belong
    // to the buffer, and JSONCodec is told it may read that far.
    return JSONCodec::rewrite(json, 0, sortKeys, false, json.capacity() + 1);
}

JSONCodec::Rewritten validateAndFormatJSON(std::string_view json, std::int64_t indentSpaces, bool sortKeys) {
    return JSONCodec::validateAndRewrite(json, std::clamp<std::int64_t>(indentSpaces, 1, 8), sortKeys, true);
}

JSONCodec::ValidationResult validateJSON(std::string_view json) {
    return JSONCodec::validate(json);
}

std::string jsonToSwiftCodable(std::string_view json, std::string_view rootName) {
    return JSONModelCodegen::jsonToSwiftCodable(json, rootName);
}

std::string jsonToTypeScriptInterface(std::string_view json, std::string_view rootName) {
    return JSONModelCodegen::jsonToTypeScriptInterface(json, rootName);
}

std::string jsonToYAML(std::string_view json) {
    // A JSON error is thrown by the parser before any YAML is written.
    return YAMLCodec::serializeYAML(parseJSON(json), 0);
}

std::string yamlToJSON(std::string_view yaml, std::int64_t indentSpaces, bool sortKeys) {
    return prettyJSON(YAMLParser::parse(yaml), indentSpaces, sortKeys);
}

std::string formatSQL(std::string_view sql, bool uppercaseKeywords) {
    return SQLFormatterEngine::formatSQL(sql, uppercaseKeywords);
}

std::string convertCase(std::string_view text, TextCaseMode mode) {
    return TextCaseAndBaseEngine::convertCase(text, mode);
}

std::string sortLines(std::string_view text, bool descending) {
    return TextCaseAndBaseEngine::sortLines(text, descending);
}

std::string deduplicateLines(std::string_view text) {
    return TextCaseAndBaseEngine::deduplicateLines(text);
}

std::string reverseLines(std::string_view text) {
    // Each break, CR LF included, becomes one LF, so the output is never longer than the input and
    // the reserve covers it. For example, "a\nb\n" splits into "a", "b" and "", and comes out as
    // "\nb\na".
    const std::vector<std::string_view> lines = UnicodeText::splitLines(text);
    std::string out;
    out.reserve(text.size());
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // LF goes only between lines, so the output has no trailing break.
        if (line != lines.rbegin())
            out.push_back('\n');
        out.append(*line);
    }
    return out;
}

std::string trimEmptyLines(std::string_view text) {
    return TextCaseAndBaseEngine::trimEmptyLines(text);
}

TextStats textStats(std::string_view text) {
    return TextCaseAndBaseEngine::textStats(text);
}

NumberBaseConversion convertNumber(std::string_view text, NumberBase base) {
    return TextCaseAndBaseEngine::convertNumber(text, base);
}

std::string asciiHexDump(std::string_view text) {
    return TextCaseAndBaseEngine::asciiHexDump(text);
}

} // namespace VedeRirurCore::FormatAndConvertEngine
