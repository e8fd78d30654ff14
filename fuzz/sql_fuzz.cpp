// The SQL formatter accepts any bytes, never fails, and keeps the token sequence of the text it formats (the
// input trimmed at both ends): keywords may change case, everything else stays byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/UnicodeText.h"
#include "format/SQLFormatterEngine.h"
#include "format/TextCaseAndBaseEngine.h"

using namespace VedeRirurCore;

namespace {

std::string upper(std::string_view word) {
    return TextCaseAndBaseEngine::convertCase(word, TextCaseMode::uppercase);
}

void checkSameTokens(std::string_view input, std::string_view output) {
    const auto before = SQLFormatterEngine::tokenizeSQL(UnicodeText::trimmed(input));
    const auto after = SQLFormatterEngine::tokenizeSQL(output);
    if (before.size() != after.size())
        std::abort();
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].kind != after[i].kind)
            std::abort();
        const bool keyword =
            before[i].kind == SQLToken::Kind::word && SQLFormatterEngine::isKeyword(before[i].text);
        if (keyword ? upper(before[i].text) != upper(after[i].text) : before[i].text != after[i].text)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool uppercase : {true, false})
        checkSameTokens(text, SQLFormatterEngine::formatSQL(text, uppercase));
    return 0;
}
