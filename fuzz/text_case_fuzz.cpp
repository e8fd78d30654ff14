// Every text operation over any bytes, and the number parser: no crash, and a parsed number reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/VedeRirurError.h"
#include "format/TextCaseAndBaseEngine.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the base; the rest is the text.
    const NumberBase base = allNumberBases[data[0] % allNumberBases.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Results are discarded: these calls only have to return.
    for (TextCaseMode mode : allTextCaseModes)
        (void)TextCaseAndBaseEngine::convertCase(text, mode);
    (void)TextCaseAndBaseEngine::splitIntoWords(text);
    (void)TextCaseAndBaseEngine::sortLines(text, data[0] & 1);
    (void)TextCaseAndBaseEngine::deduplicateLines(text);
    (void)TextCaseAndBaseEngine::trimEmptyLines(text);
    const TextStats stats = TextCaseAndBaseEngine::textStats(text);
    // The byte count must equal the input length, and characters, non-space characters and words
    // can never outnumber the bytes.
    if (stats.utf8Bytes != static_cast<long long>(text.size()) || stats.characters > stats.utf8Bytes ||
        stats.charactersWithoutSpaces > stats.utf8Bytes || stats.words > stats.utf8Bytes)
        std::abort();
    const std::string dump = TextCaseAndBaseEngine::asciiHexDump(text);
    // A dump is empty exactly when the text is.
    if (dump.empty() != text.empty())
        std::abort();

    try {
        const NumberBaseConversion result = TextCaseAndBaseEngine::convertNumber(text, base);
        // A parsed number must give back the same conversion from each of its own decimal,
        // hexadecimal and binary texts.
        if (TextCaseAndBaseEngine::convertNumber(result.decimal, NumberBase::decimal) != result ||
            TextCaseAndBaseEngine::convertNumber(result.hexadecimal, NumberBase::hexadecimal) != result ||
            TextCaseAndBaseEngine::convertNumber(result.binary, NumberBase::binary) != result)
            std::abort();
    } catch (const VedeRirurError& error) {
        // invalidNumber is the only allowed failure; other exception types are not caught and end
        // the run.
        if (error.errorCase() != VedeRirurError::Case::invalidNumber)
            std::abort();
    }
    return 0;
}
