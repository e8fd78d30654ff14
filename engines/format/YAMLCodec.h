#pragma once

#include <string>
#include <string_view>

#include "base/StructuredValue.h"

// The YAML writer of the YAML/JSON converter. Its output is always read back by YAMLParser as the same value.
namespace VedeRirurCore::YAMLCodec {

// Block-style YAML for a value, nested containers indented two spaces deeper than their key or dash, the
// outermost lines at `indent` spaces (callers pass 0). Pairs keep their stored order. Multi-line strings are
// written double-quoted with escapes. A key longer than 1024 UTF-16 units as written is an explicit key
// ("? " and the quoted key, the value after ": " on the next line). Exponent numbers carry a fractional
// part (1.0e-05). Other YAML 1.1 and 1.2 readers (python's, Ruby's, npm's, Go's) read it as the same keys,
// strings and numbers. Never fails.
std::string serializeYAML(const StructuredValue& value, int indent);

// A string scalar as the writer puts it: bare, or double-quoted where a bare text would read back as
// something else here or in other readers (a keyword, a number, a date, a symbol, a comment, an indicator, a
// document marker, a key-value pair, a character a reader refuses raw...). Quoted text has JSON's escapes,
// and \u escapes for DEL, the C1 controls, U+2028, U+2029, U+FEFF, U+FFFE and U+FFFF.
std::string formatYAMLScalarString(std::string_view text);

// Whether a mapping key must be written double-quoted to read back as the same text: whenever a value of
// that text is, and for the characters that would end or bracket a key.
bool needsYAMLKeyQuoting(std::string_view key);

} // namespace VedeRirurCore::YAMLCodec
