// The text helpers against ICU: validation, cluster boundaries with their ASCII shortcuts, UTF-16
// lengths and round trips, and trimming, on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include "base/UnicodeText.h"

using namespace VedeRirurCore;

namespace {

// Asks ICU only for the UTF-16 length, with no buffer; the overflow error then just means output
// exists, so it counts as acceptance alongside success and the not-terminated warning.
bool icuAcceptsUTF8(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING ||
           U_SUCCESS(status);
}

// The byte offsets at which each grapheme cluster ends, in order, without the leading 0 boundary.
std::vector<std::size_t> icuClusterEnds(std::string_view text) {
    // Made once for the root locale and reused; setText replaces the text on each call.
    static std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            std::abort();
        return created;
    }();
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    // The UText reads the UTF-8 bytes directly, so the boundaries come back as byte offsets.
    utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
    it->setText(&utext, status);
    std::vector<std::size_t> ends;
    it->first();
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        ends.push_back(static_cast<std::size_t>(b));
    utext_close(&utext);
    return ends;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool valid = UnicodeText::isValidUTF8(text);
    if (valid != icuAcceptsUTF8(text))
        std::abort();

    const std::u16string units = UnicodeText::toUTF16(text);
    // These two hold for any bytes, valid or not: the offset at the full UTF-16 length must be the
    // byte length.
    if (UnicodeText::utf16Length(text) != units.size() ||
        UnicodeText::byteOffsetOfUTF16(text, units.size()) != text.size())
        std::abort();
    // Round trips and cluster checks are asked only of valid UTF-8.
    if (!valid)
        return 0;
    if (UnicodeText::fromUTF16(units) != text)
        std::abort();

    const std::vector<std::size_t> expected = icuClusterEnds(text);
    if (UnicodeText::graphemeCount(text) != expected.size())
        std::abort();
    std::vector<std::size_t> visited;
    UnicodeText::forEachGrapheme(text, [&](std::size_t, std::size_t end) { visited.push_back(end); });
    if (visited != expected)
        std::abort();
    // A one-cluster prefix must stop at the first end; for e, combining acute, x the ends are 3
    // and 4 bytes and the prefix is 3 bytes.
    if (!expected.empty() && UnicodeText::graphemePrefix(text, 1).size() != expected.front())
        std::abort();

    const std::string_view trimmed = UnicodeText::trimmed(text);
    std::size_t pos = 0;
    // Trimmed text must not start with whitespace, and trimming it again changes nothing.
    if (!trimmed.empty() && UnicodeText::isWhitespaceOrNewline(UnicodeText::decodeScalar(trimmed, pos)))
        std::abort();
    if (UnicodeText::trimmed(trimmed) != trimmed)
        std::abort();
    return 0;
}
