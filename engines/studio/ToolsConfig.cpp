/*
 * Turns a ToolsConfig into a StructuredValue object and back. encoded writes the favourite tools
 * as raw-value strings, the swatches through ColorValue::encoded, and the three scalars directly.
 * decoded first checks that all five keys are present with the right types, then converts the
 * arrays element by element, failing as soon as one element does not convert. The key strings
 * appear in both methods and must stay identical, or a saved file stops decoding.
 */
#include "studio/ToolsConfig.h"

#include <cmath>

#include "base/StructuredValue.h"

namespace VedeRirurCore {

StructuredValue ToolsConfig::encoded() const {
    StructuredValue::Array tools;
    tools.reserve(favoriteTools.size());
    for (ToolIdentifier tool : favoriteTools)
        tools.push_back(StructuredValue::string(std::string(rawValue(tool))));
    StructuredValue::Array swatches;
    swatches.reserve(recentSwatches.size());
    for (const ColorValue& color : recentSwatches)
        swatches.push_back(color.encoded());
    return StructuredValue::object({
        {"favoriteTools", StructuredValue::array(std::move(tools))},
        {"recentSwatches", StructuredValue::array(std::move(swatches))},
        {"autoDetectClipboardOnFocus", StructuredValue::boolean(autoDetectClipboardOnFocus)},
        {"defaultJSONIndent", StructuredValue::integer(defaultJSONIndent)},
        {"sortJSONKeys", StructuredValue::boolean(sortJSONKeys)},
    });
}

std::optional<ToolsConfig> ToolsConfig::decoded(const StructuredValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const StructuredValue* tools = value.find("favoriteTools");
    const StructuredValue* swatches = value.find("recentSwatches");
    const StructuredValue* autoDetect = value.find("autoDetectClipboardOnFocus");
    const StructuredValue* indent = value.find("defaultJSONIndent");
    const StructuredValue* sortKeys = value.find("sortJSONKeys");
    // defaultJSONIndent is only checked for presence here; whether it is a whole number is settled
    // after the arrays.
    if (!tools || !tools->isArray() || !swatches || !swatches->isArray() || !autoDetect ||
        !autoDetect->isBool() || !indent || !sortKeys || !sortKeys->isBool())
        return std::nullopt;

    ToolsConfig config{};
    for (const StructuredValue& tool : tools->asArray()) {
        const std::optional<std::string_view> raw = tool.ifString();
        // A non-string element and an unknown raw value both end up as nullopt, so either one
        // rejects the whole record; duplicates are kept in their order.
        const auto identifier = raw ? fromRawValue<ToolIdentifier>(*raw) : std::nullopt;
        if (!identifier)
            return std::nullopt;
        config.favoriteTools.push_back(*identifier);
    }
    for (const StructuredValue& swatch : swatches->asArray()) {
        const auto color = ColorValue::decoded(swatch);
        if (!color)
            return std::nullopt;
        config.recentSwatches.push_back(*color);
    }
    // In the fallback branch, 2.0 passes but 2.5 fails because trunc gives 2. NaN fails the
    // equality test and infinity fails the bound, which also keeps the cast within the int64
    // range.
    if (indent->isInteger()) {
        config.defaultJSONIndent = indent->asInteger();
    } else if (indent->isNumber() && std::trunc(indent->asNumber()) == indent->asNumber() &&
               std::fabs(indent->asNumber()) < 9.2e18) {
        // A whole number written with a fraction (2.0) still decodes as an integer.
        config.defaultJSONIndent = static_cast<std::int64_t>(indent->asNumber());
    } else {
        return std::nullopt;
    }
    config.autoDetectClipboardOnFocus = autoDetect->asBool();
    config.sortJSONKeys = sortKeys->asBool();
    return config;
}

} // namespace VedeRirurCore
