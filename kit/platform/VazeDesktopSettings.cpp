#include "platform/VazeDesktopSettings.h"

// glib's headers use "signals" as an identifier.
#undef signals
#include <gio/gio.h>

#include <memory>

namespace VevoZov::VazeDesktopSettings {

namespace {

struct SchemaKey {
    const char* schema;
    const char* key;
};

// The desktops that keep the choice in GSettings; MATE writes its values with underscores.
constexpr SchemaKey kDoubleClickKeys[] = {
    {"org.gnome.desktop.wm.preferences", "action-double-click-titlebar"},
    {"org.cinnamon.desktop.wm.preferences", "action-double-click-titlebar"},
    {"org.mate.Marco.general", "action-double-click-titlebar"},
};

template <auto Free>
struct GFree {
    template <typename T>
    void operator()(T* pointer) const {
        Free(pointer);
    }
};

std::optional<QString> readString(const SchemaKey& entry) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    // g_settings_new aborts on an unknown schema or key, so both are looked up first.
    std::unique_ptr<GSettingsSchema, GFree<g_settings_schema_unref>> schema(
        g_settings_schema_source_lookup(source, entry.schema, TRUE));
    if (!schema || !g_settings_schema_has_key(schema.get(), entry.key))
        return std::nullopt;
    std::unique_ptr<GSettingsSchemaKey, GFree<g_settings_schema_key_unref>> key(
        g_settings_schema_get_key(schema.get(), entry.key));
    if (!g_variant_type_equal(g_settings_schema_key_get_value_type(key.get()), G_VARIANT_TYPE_STRING))
        return std::nullopt;
    std::unique_ptr<GSettings, GFree<g_object_unref>> settings(
        g_settings_new_full(schema.get(), nullptr, nullptr));
    std::unique_ptr<gchar, GFree<g_free>> value(g_settings_get_string(settings.get(), entry.key));
    return QString::fromUtf8(value.get()).replace(QLatin1Char('_'), QLatin1Char('-'));
}

} // namespace

std::optional<QString> titlebarDoubleClickAction() {
    for (const SchemaKey& entry : kDoubleClickKeys)
        if (auto value = readString(entry))
            return value;
    return std::nullopt;
}

} // namespace VevoZov::VazeDesktopSettings
