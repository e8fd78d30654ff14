#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/ColorValue.h"
#include "studio/ToolCatalog.h"

namespace VedeRirurCore {

class StructuredValue;

// The user's tool settings, stored by ToolsStorageService. No defaults of its own: the default record is
// ToolsStorageService::defaultConfig().
struct ToolsConfig {
    std::vector<ToolIdentifier> favoriteTools;
    std::vector<ColorValue> recentSwatches;
    bool autoDetectClipboardOnFocus;
    std::int64_t defaultJSONIndent;
    bool sortJSONKeys;

    bool operator==(const ToolsConfig&) const = default;

    // The JSON form: an object whose keys are the five field names; tools by raw value, swatches as
    // ColorValue objects.
    StructuredValue encoded() const;
    // All five keys required, each of its type, every tool a known raw value and every swatch a colour
    // object; unknown keys ignored. Nothing when any of that fails: no partial record.
    static std::optional<ToolsConfig> decoded(const StructuredValue& value);
};

} // namespace VedeRirurCore
