#include "platform/VazeDesktopSettings.h"

// glib's headers use "signals" as an identifier.
#undef signals
#include <gio/gio.h>

#include <dlfcn.h>

#include <memory>
#include <type_traits>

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

// GIO, opened at the first read (a double click on the title bar) rather than linked: loading it and the
// libraries under it would otherwise be part of every start.
struct Gio {
    decltype(&g_settings_schema_source_get_default) sourceGetDefault = nullptr;
    decltype(&g_settings_schema_source_lookup) sourceLookup = nullptr;
    decltype(&g_settings_schema_has_key) schemaHasKey = nullptr;
    decltype(&g_settings_schema_get_key) schemaGetKey = nullptr;
    decltype(&g_settings_schema_key_get_value_type) keyValueType = nullptr;
    decltype(&g_variant_type_equal) variantTypeEqual = nullptr;
    decltype(&g_settings_new_full) settingsNewFull = nullptr;
    decltype(&g_settings_get_string) settingsGetString = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;
    decltype(&g_settings_schema_key_unref) keyUnref = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_free) free = nullptr;
    bool loaded = false;
};

const Gio& gio() {
    static const Gio api = [] {
        Gio g;
        // Kept open for the process's life: GSettings holds state between reads.
        void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return g;
        const auto resolve = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
            return function != nullptr;
        };
        g.loaded = resolve(g.sourceGetDefault, "g_settings_schema_source_get_default") &&
                   resolve(g.sourceLookup, "g_settings_schema_source_lookup") &&
                   resolve(g.schemaHasKey, "g_settings_schema_has_key") &&
                   resolve(g.schemaGetKey, "g_settings_schema_get_key") &&
                   resolve(g.keyValueType, "g_settings_schema_key_get_value_type") &&
                   resolve(g.variantTypeEqual, "g_variant_type_equal") &&
                   resolve(g.settingsNewFull, "g_settings_new_full") &&
                   resolve(g.settingsGetString, "g_settings_get_string") &&
                   resolve(g.schemaUnref, "g_settings_schema_unref") &&
                   resolve(g.keyUnref, "g_settings_schema_key_unref") &&
                   resolve(g.objectUnref, "g_object_unref") && resolve(g.free, "g_free");
        return g;
    }();
    return api;
}

template <typename T, typename Free>
std::unique_ptr<T, Free> owned(T* pointer, Free free) {
    return std::unique_ptr<T, Free>(pointer, free);
}

std::optional<QString> readString(const Gio& g, const SchemaKey& entry) {
    GSettingsSchemaSource* source = g.sourceGetDefault();
    if (!source)
        return std::nullopt;
    // g_settings_new aborts on an unknown schema or key, so both are looked up first.
    const auto schema = owned(g.sourceLookup(source, entry.schema, TRUE), g.schemaUnref);
    if (!schema || !g.schemaHasKey(schema.get(), entry.key))
        return std::nullopt;
    const auto key = owned(g.schemaGetKey(schema.get(), entry.key), g.keyUnref);
    if (!g.variantTypeEqual(g.keyValueType(key.get()), G_VARIANT_TYPE_STRING))
        return std::nullopt;
    const auto settings = owned(g.settingsNewFull(schema.get(), nullptr, nullptr), g.objectUnref);
    const auto value = owned(g.settingsGetString(settings.get(), entry.key), g.free);
    return QString::fromUtf8(value.get()).replace(QLatin1Char('_'), QLatin1Char('-'));
}

} // namespace

std::optional<QString> titlebarDoubleClickAction() {
    const Gio& g = gio();
    if (!g.loaded)
        return std::nullopt;
    for (const SchemaKey& entry : kDoubleClickKeys)
        if (auto value = readString(g, entry))
            return value;
    return std::nullopt;
}

} // namespace VevoZov::VazeDesktopSettings
