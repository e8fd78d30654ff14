#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/StructuredValue.h"

namespace simdjson::dom {
class element;
}

namespace VedeRirurCore {

// The engines' one JSON reader: strict RFC 8259, no extensions. Build one over a text and call parseRoot()
// once. Valid texts are read by simdjson first (see JSONFastPath); whatever it refuses is read again by the
// exact reader here, the one source of errors. Every failure throws VedeRirurError::invalidJSON with a
// message such as "Expected ',' or ']' at line 1, column 3.", where lines and columns count Unicode scalars
// from 1. Bytes that are not UTF-8 fail with "Invalid UTF-8 sequence"; nesting deeper than maximumDepth
// arrays and objects fails with "Nesting deeper than 512 levels"; a number beyond the double range fails with
// "Invalid numeric value '…'".
class JSONParser {
public:
    static constexpr int maximumDepth = 512;

    // The text is not copied: it must outlive the parser.
    explicit JSONParser(std::string_view text) noexcept : text_(text) {}
    explicit JSONParser(const char* text) noexcept : text_(text) {}
    // A string's spare capacity lets the fast path read it where it is, without a padded copy.
    explicit JSONParser(const std::string& text) noexcept : text_(text), readable_(text.capacity() + 1) {}

    // The value of the whole document.
    StructuredValue parseRoot();
    // The same through the exact reader alone, without the fast path (to check one against the other).
    StructuredValue parseRootExactly();

    // What parseRoot() would accept or throw, without building the tree: the root's kind and, for an
    // object or array, its number of pairs or elements (0 otherwise).
    struct RootSummary {
        StructuredValue::Kind kind;
        std::size_t count;
    };
    RootSummary summarizeRoot();
    // The same summary of a root simdjson has read.
    static RootSummary summaryOf(simdjson::dom::element root);

private:
    std::string_view text_;
    std::size_t readable_ = 0; // bytes that may be read from text_.data(), when more than its size
};

} // namespace VedeRirurCore
