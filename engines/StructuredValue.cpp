/*
 * Text comparison, object lookup and deep equality for the value tree. Each text comparison tries
 * byte equality first, skips normalisation when both texts are ASCII, and only otherwise compares
 * the NFC forms. operator== uses canonicallyEqual for object keys and strings, and recurses
 * through arrays and objects.
 */
#include "StructuredValue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "UnicodeText.h"

namespace VedeRirurCore {
namespace {

using UnicodeText::isASCII;

// UTF-8 byte order is scalar order, so bytes decide whenever both texts are ASCII.
int byteCompare(std::string_view a, std::string_view b) {
    // string_view::compare may return any magnitude; this folds it to -1, 0 or 1.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // NFC leaves ASCII unchanged, so two different ASCII texts stay different.
    if (isASCII(a) && isASCII(b))
        return false;
    return UnicodeText::toNFC(a) == UnicodeText::toNFC(b);
}

int canonicalCompare(std::string_view a, std::string_view b) {
    if (a == b)
        return 0;
    if (isASCII(a) && isASCII(b))
        return byteCompare(a, b);
    return byteCompare(UnicodeText::toNFC(a), UnicodeText::toNFC(b));
}

std::string canonicalForm(std::string_view text) {
    return isASCII(text) ? std::string(text) : UnicodeText::toNFC(text);
}

const StructuredValue* StructuredValue::find(std::string_view key) const noexcept {
    const Object* members = ifObject();
    if (!members)
        return nullptr;
    // Searching from the end makes the last duplicate win: in {"a":1,"a":2}, find("a") gives 2.
    // Keys match byte for byte here, not canonically.
    for (auto it = members->rbegin(); it != members->rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

bool StructuredValue::operator==(const StructuredValue& other) const {
    // The same index means the same Kind, so the as... accessors below cannot throw; integer 1 and
    // number 1.0 differ here.
    if (storage_.index() != other.storage_.index())
        return false;
    switch (kind()) {
    case Kind::object: {
        const Object& a = asObject();
        const Object& b = other.asObject();
        if (a.size() != b.size())
            return false;
        // Pairs compare in order, so the same members in another order are unequal.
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
