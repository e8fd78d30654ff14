#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace VedeRirurCore {

// One token of SQL text, its text exactly as it stood in the input.
struct SQLToken {
    enum class Kind {
        word,        // a run of letters, digits, "_", "$" and "*", or a run of operator characters
        quoted,      // a '…', "…" or `…` literal or identifier, quotes included
        comment,     // "--" to the end of the line (line break excluded), or "/* … */"
        punctuation, // one of ( ) , ; .
    };
    Kind kind;
    std::string text;

    bool operator==(const SQLToken&) const = default;
};

// A dialect-agnostic SQL pretty-printer: a character tokenizer and one pass over the tokens that places line
// breaks, a four-space indent and spaces, and writes keywords in one case. It never fails and never changes
// the text of literals, quoted identifiers or comments.
namespace SQLFormatterEngine {

// The formatted text, with keywords in upper case or in lower case; no trailing line feed.
std::string formatSQL(std::string_view sql, bool uppercaseKeywords);

std::vector<SQLToken> tokenizeSQL(std::string_view sql);

// Whether a space goes before an opening parenthesis appended to `output` (after IN, VALUES, AS...).
bool needsSpaceBeforeOpenParen(std::string_view output);
// Whether a space goes before a word or quoted token appended to `output`.
bool needsLeadingSpace(std::string_view output);

// Whether the word, in any letter case, is one of the formatter's keywords.
bool isKeyword(std::string_view word);

} // namespace SQLFormatterEngine
} // namespace VedeRirurCore
