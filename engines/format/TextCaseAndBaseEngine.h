#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "format/FormatAndConvertRecords.h"
#include "format/NumberBase.h"
#include "format/TextCaseMode.h"

namespace VedeRirurCore {

// Naming cases, identifier words, line tools, statistics, hex dumps and number bases. Text is UTF-8;
// characters are extended grapheme clusters; case mapping is Unicode's full, locale-independent mapping.
namespace TextCaseAndBaseEngine {

// Word-based modes convert each line (ended by LF, CR LF or a lone CR) by itself and join the lines
// with LF; uppercase and lowercase map the whole text, line breaks kept.
std::string convertCase(std::string_view text, TextCaseMode mode);

// The words of one line: runs of letters and numbers, split at letter/number changes, at a lower-case
// letter followed by a capital, and before the last capital of an acronym (XMLParser: XML, Parser).
std::vector<std::string> splitIntoWords(std::string_view line);

// The line tools split at LF, VT, FF, CR, U+0085, U+2028 and U+2029 (CR LF is one break) and join
// with LF. sortLines: stable, case-insensitive, by the collation of ICU's default locale.
std::string sortLines(std::string_view text, bool descending);
// Keeps the first of each set of equal lines (exact, canonically equivalent spellings equal).
std::string deduplicateLines(std::string_view text);
// Trims horizontal white space from every line and drops the lines left empty.
std::string trimEmptyLines(std::string_view text);

// Lines are the pieces between the line tools' breaks, CR LF counting as one.
TextStats textStats(std::string_view text);

// Rows of 16 UTF-8 bytes: offset, two groups of eight hex cells, and the printable-ASCII column.
std::string asciiHexDump(std::string_view text);

// Reads an integer written in `base` (optional sign, optional 0b/0o/0x prefix for its base, "_" and
// spaces ignored) and writes it in all four bases. Throws VedeRirurError::invalidNumber.
NumberBaseConversion convertNumber(std::string_view text, NumberBase base);

} // namespace TextCaseAndBaseEngine
} // namespace VedeRirurCore
