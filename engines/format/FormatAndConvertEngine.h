#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/StructuredValue.h"
#include "format/TextCaseAndBaseEngine.h"
#include "json/JSONCodec.h"

// The one entry point of the format-and-convert tools (JSON studio, YAML/JSON converter, SQL formatter,
// text and case, number base). Each operation hands its text to one engine; the facade itself only clamps
// the JSON indent, picks compact or pretty output and reverses lines. Engine errors (VedeRirurError) pass
// through unchanged.
namespace VedeRirurCore::FormatAndConvertEngine {

StructuredValue parseJSON(std::string_view json);
// Pretty JSON, the indent clamped to 1…8 spaces.
std::string formatJSON(std::string_view json, std::int64_t indentSpaces, bool sortKeys);
std::string minifyJSON(std::string_view json, bool sortKeys);
std::string minifyJSON(const char* json, bool sortKeys);
// A string's spare capacity lets the fast path read it where it is, without a padded copy.
std::string minifyJSON(const std::string& json, bool sortKeys);
// Never throws: "Input is empty.", the reader's error description, or the valid root's summary.
JSONCodec::ValidationResult validateJSON(std::string_view json);
// validateJSON() and formatJSON() from one read of the text; the output is formatJSON's error description
// when it fails.
JSONCodec::Rewritten validateAndFormatJSON(std::string_view json, std::int64_t indentSpaces, bool sortKeys);
std::string jsonToSwiftCodable(std::string_view json, std::string_view rootName);
std::string jsonToTypeScriptInterface(std::string_view json, std::string_view rootName);
std::string jsonToYAML(std::string_view json);
// Pretty JSON of the YAML's value, the indent clamped to 1…8 spaces.
std::string yamlToJSON(std::string_view yaml, std::int64_t indentSpaces, bool sortKeys);
std::string formatSQL(std::string_view sql, bool uppercaseKeywords);

std::string convertCase(std::string_view text, TextCaseMode mode);
std::string sortLines(std::string_view text, bool descending);
std::string deduplicateLines(std::string_view text);
// The lines in reverse order, joined by LF. Breaks are LF, VT, FF, CR, U+0085, U+2028 and U+2029, with
// CR LF as one; a trailing break becomes a leading empty line.
std::string reverseLines(std::string_view text);
std::string trimEmptyLines(std::string_view text);
TextStats textStats(std::string_view text);
NumberBaseConversion convertNumber(std::string_view text, NumberBase base);
std::string asciiHexDump(std::string_view text);

} // namespace VedeRirurCore::FormatAndConvertEngine
