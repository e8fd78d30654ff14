#include "format/NumberBase.h"

namespace VedeRirurCore {

std::optional<NumberBase> numberBaseFromRawValue(long long raw) {
    for (NumberBase base : allNumberBases)
        if (rawValue(base) == raw)
            return base;
    return std::nullopt;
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
    return {};
}

} // namespace VedeRirurCore
