#include "StructuredValue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace VedeRirurCore {
namespace {

bool isASCII(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, s.data() + i, 8);
        if (chunk & 0x8080808080808080ULL)
            return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

const icu::Normalizer2& nfc() {
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status) || !n)
            throw std::runtime_error("ICU NFC normaliser unavailable");
        return n;
    }();
    return *instance;
}

// The NFC form as UTF-8; the text itself when it is already normalised.
std::string normalized(std::string_view s) {
    const icu::Normalizer2& n = nfc();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    if (n.isNormalized(u, status) && U_SUCCESS(status))
        return std::string(s);
    status = U_ZERO_ERROR;
    icu::UnicodeString out = n.normalize(u, status);
    if (U_FAILURE(status))
        return std::string(s);
    std::string result;
    out.toUTF8String(result);
    return result;
}

// UTF-8 byte order is scalar order, so bytes decide whenever both texts are ASCII.
int byteCompare(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (isASCII(a) && isASCII(b))
        return false;
    return normalized(a) == normalized(b);
}

int canonicalCompare(std::string_view a, std::string_view b) {
    if (a == b)
        return 0;
    if (isASCII(a) && isASCII(b))
        return byteCompare(a, b);
    return byteCompare(normalized(a), normalized(b));
}

const StructuredValue* StructuredValue::find(std::string_view key) const noexcept {
    const Object* members = ifObject();
    if (!members)
        return nullptr;
    for (auto it = members->rbegin(); it != members->rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

bool StructuredValue::operator==(const StructuredValue& other) const {
    if (storage_.index() != other.storage_.index())
        return false;
    switch (kind()) {
    case Kind::object: {
        const Object& a = asObject();
        const Object& b = other.asObject();
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!canonicallyEqual(a[i].first, b[i].first) || !(a[i].second == b[i].second))
                return false;
        return true;
    }
    case Kind::array:
        return std::equal(asArray().begin(), asArray().end(), other.asArray().begin(), other.asArray().end());
    case Kind::string:
        return canonicallyEqual(asString(), other.asString());
    case Kind::integer:
        return asInteger() == other.asInteger();
    case Kind::number:
        return asNumber() == other.asNumber();
    case Kind::boolean:
        return asBool() == other.asBool();
    case Kind::null:
        return true;
    }
    return false;
}

} // namespace VedeRirurCore
