#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "base/RawValue.h"

namespace VedeRirurCore {

// The naming cases of the text tool. Raw values equal the case names.
enum class TextCaseMode {
    camelCase,
    pascalCase,
    snakeCase,
    kebabCase,
    constantCase,
    titleCase,
    slugify,
    uppercase,
    lowercase,
};

inline constexpr std::array allTextCaseModes{
    TextCaseMode::camelCase, TextCaseMode::pascalCase,   TextCaseMode::snakeCase,
    TextCaseMode::kebabCase, TextCaseMode::constantCase, TextCaseMode::titleCase,
    TextCaseMode::slugify,   TextCaseMode::uppercase,    TextCaseMode::lowercase,
};

std::string_view rawValue(TextCaseMode mode);
inline std::string_view id(TextCaseMode mode) {
    return rawValue(mode);
}
template <>
std::optional<TextCaseMode> fromRawValue<TextCaseMode>(std::string_view raw);
// The mode written in its own shape: "snake_case", "Title Case", "slug-url".
std::string_view displayName(TextCaseMode mode);

} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::TextCaseMode> {
    std::size_t operator()(VedeRirurCore::TextCaseMode v) const noexcept {
        return std::hash<int>()(int(v) + 300);
    }
};
