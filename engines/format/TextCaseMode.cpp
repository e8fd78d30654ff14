/*
 * Maps each TextCaseMode to its raw value and display name by indexing two arrays with the
 * enumerator's position, so their entries must follow the enum's order. Both arrays are sized by
 * allTextCaseModes, and reading a raw value hands the search to caseWithRawValue over that list.
 */
#include "format/TextCaseMode.h"

namespace VedeRirurCore {
namespace {

constexpr std::array<std::string_view, allTextCaseModes.size()> kModeRawValues{
    "camelCase", "pascalCase", "snakeCase", "kebabCase", "constantCase",
    "titleCase", "slugify",    "uppercase", "lowercase",
};
constexpr std::array<std::string_view, allTextCaseModes.size()> kModeDisplayNames{
    "camelCase",  "PascalCase", "snake_case", "kebab-case", "CONSTANT_CASE",
    "Title Case", "slug-url",   "UPPERCASE",  "lowercase",
};

} // namespace

std::string_view rawValue(TextCaseMode mode) {
    return kModeRawValues[static_cast<std::size_t>(mode)];
}

std::string_view displayName(TextCaseMode mode) {
    return kModeDisplayNames[static_cast<std::size_t>(mode)];
}

template <>
std::optional<TextCaseMode> fromRawValue<TextCaseMode>(std::string_view raw) {
    return caseWithRawValue(allTextCaseModes, raw);
}

} // namespace VedeRirurCore
