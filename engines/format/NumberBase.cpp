/*
 * Turns a raw radix back into a NumberBase by searching allNumberBases, and gives each base its
 * display label.
 */
#include "format/NumberBase.h"

#include "base/RawValue.h"

namespace VedeRirurCore {

std::optional<NumberBase> numberBaseFromRawValue(long long raw) {
    return caseWithRawValue(allNumberBases, raw);
}

std::string_view label(NumberBase base) {
    switch (base) {
    case NumberBase::binary:
        return "BIN (2)";
    case NumberBase::octal:
        return "OCT (8)";
    case NumberBase::decimal:
        return "DEC (10)";
    case NumberBase::hexadecimal:
        return "HEX (16)";
    }
    // Only a value outside the four named bases reaches here, and it gets an empty label.
    return {};
}

} // namespace VedeRirurCore
