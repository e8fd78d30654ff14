#pragma once

#include <string>
#include <string_view>

#include "base/StructuredValue.h"

// The YAML writer of the YAML/JSON converter. Its output is always read back by YAMLParser as the same value.
namespace VedeRirurCore::YAMLCodec {

// Block-style YAML for a value, nested containers indented two spaces deeper than their key or dash, the
// outermost lines at `indent` spaces (callers pass 0). Pairs keep their stored order. Multi-line strings are
// written double-quoted with JSON escapes. Never fails.
std::string serializeYAML(const StructuredValue& value, int indent);

// A string scalar as the writer puts it: bare, or double-quoted with JSON escapes where a bare text would
// read back as something else (a keyword, a number, a comment, an indicator, a key-value pair...).
std::string formatYAMLScalarString(std::string_view text);

// Whether a mapping key must be written double-quoted to read back as the same text.
bool needsYAMLKeyQuoting(std::string_view key);

} // namespace VedeRirurCore::YAMLCodec
