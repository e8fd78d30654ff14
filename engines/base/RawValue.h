#pragma once

#include <optional>
#include <string_view>

namespace VedeRirurCore {

// The case whose raw value equals the text exactly (case-sensitive, no trimming), or nothing. Each
// enumeration with raw values specialises it beside its own declaration.
template <typename T>
std::optional<T> fromRawValue(std::string_view raw);

// The first of `cases` whose rawValue() equals `raw`, or nothing: the search behind those specialisations.
template <typename Cases, typename Raw>
std::optional<typename Cases::value_type> caseWithRawValue(const Cases& cases, const Raw& raw) {
    for (const auto& value : cases)
        if (rawValue(value) == raw)
            return value;
    return std::nullopt;
}

} // namespace VedeRirurCore
