#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/StructuredValue.h"

// The reader of the YAML/JSON converter: a line-oriented subset of YAML. Block mappings and sequences by
// indentation, one-line flow collections, plain, single- and double-quoted scalars, literal and folded
// block scalars as mapping values and sequence items ("|" or ">" with "-" or "+" chomping and an indentation
// digit; their lines kept as written), explicit keys alone on their line ("? key", the value on the next
// line after ":"), "#" comments; "---" and "..." lines are skipped. Anchors, tags and multi-line plain or
// quoted scalars are read as plain text.
namespace VedeRirurCore::YAMLParser {

// The value of the whole text. Throws VedeRirurError::invalidYAML ("YAML input is empty.",
// "Unexpected indentation at line N.", "Unexpected content at line N.", "Invalid flow mapping entry '…'.",
// "Nesting deeper than 512 levels at line N.", "Invalid UTF-8 sequence at line N."), or the JSON reader's
// invalidJSON for a malformed double-quoted scalar or key.
StructuredValue parse(std::string_view yaml);

// Plain-scalar typing, shared with the writer; neither depends on the process locale.
// A decimal integer that fits in 64 bits: one optional "+" or "-", then digits only (leading zeros allowed).
std::optional<std::int64_t> parseInteger(std::string_view text);
// The whole text as a C-locale strtod number with no leading white space: decimal (1e5, .5, 5.),
// hexadecimal (0x1A, 0x1p-3), inf, infinity and nan in any letter case, with an optional sign. Out of range
// gives an infinity or zero, as strtod does.
std::optional<double> parseCLocaleNumber(std::string_view text);

} // namespace VedeRirurCore::YAMLParser
