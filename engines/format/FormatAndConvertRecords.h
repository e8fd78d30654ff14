#pragma once

#include <string>

// The records the format-and-convert tools hand to the studio; each compares over all its fields.
namespace VedeRirurCore {

struct TextStats {
    long long characters = 0;              // extended grapheme clusters
    long long charactersWithoutSpaces = 0; // clusters left once every white-space character is removed
    long long words = 0;                   // runs of characters between white space
    long long lines = 0;                   // 0 for the empty text; CR LF counts as two breaks here
    long long utf8Bytes = 0;

    bool operator==(const TextStats&) const = default;
};

struct NumberBaseConversion {
    std::string binary;
    std::string octal;
    std::string decimal;
    std::string hexadecimal;  // upper-case digits
    std::string asciiHexDump; // the dump of the decimal text

    bool operator==(const NumberBaseConversion&) const = default;
};

} // namespace VedeRirurCore
