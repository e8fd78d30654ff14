#pragma once

#include <optional>
#include <string_view>

namespace VedeRirurCore {

// The case whose raw value equals the text exactly (case-sensitive, no trimming), or nothing. Each
// enumeration with raw values specialises it beside its own declaration.
template <typename T>
std::optional<T> fromRawValue(std::string_view raw);

} // namespace VedeRirurCore
