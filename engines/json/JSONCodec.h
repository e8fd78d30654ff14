#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/StructuredValue.h"

// The engines' one JSON writer, string escaper and validator.
namespace VedeRirurCore::JSONCodec {

// The text of a value. Pretty: one member or element per line, indentSpaces × level spaces (clamped to
// 0…64), ": " after keys; compact: no white space outside strings. With sortKeys every object's pairs are
// written in a stable ascending order of key text. `depth` is the level of `value` (callers pass 0).
// Never fails for trees the readers produce; a tree nested deeper than JSONParser::maximumDepth throws
// VedeRirurError::invalidJSON rather than exhausting the stack.
std::string serialize(const StructuredValue& value, std::int64_t indentSpaces, bool sortKeys,
                      std::int64_t depth, bool pretty);

// The JSON text written again as serialize() writes its value, read in one pass without building the
// tree; invalid text throws the reader's VedeRirurError. `readable` is how many bytes may be read from
// json.data() (see JSONFastPath::read).
std::string rewrite(std::string_view json, std::int64_t indentSpaces, bool sortKeys, bool pretty,
                    std::size_t readable = 0);

// The body of a JSON string literal for the text, without the quotation marks: \" \\ \b \t \n \f \r, other
// control characters as \u00xx; everything else (including "/" and non-ASCII text) unchanged.
std::string escapeString(std::string_view text);
// The same, appended to `out`.
void appendEscaped(std::string& out, std::string_view text);

// A double as the writer prints it: "null" for NaN and infinities, "%.1f" for integral values below 1e15,
// otherwise the shortest round-trip digits, plain for decimal exponents -4…15, else like 1e-05, 1.5e+300.
std::string numberText(double value);
void appendNumber(std::string& out, double value);

struct ValidationResult {
    bool isValid;
    std::string message;
    bool operator==(const ValidationResult&) const = default;
};

// The JSON studio's status line for a text, read after trimming white space and line breaks at both ends:
// "Input is empty.", the reader's error description, or "Valid JSON object (N keys)",
// "Valid JSON array (N items)", "Valid JSON primitive".
ValidationResult validate(std::string_view text);

// validate() and rewrite() of the same text from one read: the output is the rewritten text when
// `written`, else the reader's error description.
struct Rewritten {
    ValidationResult validation;
    std::string output;
    bool written;
};
Rewritten validateAndRewrite(std::string_view json, std::int64_t indentSpaces, bool sortKeys, bool pretty);

// The processor paths of the compact writer: the best one the processor has, or one named so tests can
// run each path the machine offers (most desktops have no AVX-512, so the portable path must be checked too).
enum class CompactPath {
    best,
    gather,
    wide,
    portable
};
// Takes the path for every later compact write, on every thread; false (and nothing changed) when the
// processor lacks it.
bool useCompactPath(CompactPath path);

} // namespace VedeRirurCore::JSONCodec
