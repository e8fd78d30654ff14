/*
 * Stores, looks up and clears binary secrets in the desktop secret service's default collection
 * through libsecret, each item keyed by two string attributes, service and account. Every call
 * first runs checkDefaultCollection(): store() returns the failure it finds, while lookup() and
 * clear() treat any failure as nothing found or nothing done. GLib errors, objects and secret
 * values are held in unique_ptrs with matching free functions, so each early return releases them.
 */
#include "platform/VazeSecretService.h"

#include <cstdlib>
#include <memory>

// glib's headers name struct fields "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace VevoZov::VazeSecretService {
namespace {

// Matched without the schema name, so items that other tools stored with the same two attributes (for
// example secret-tool) are found too.
const SecretSchema* itemSchema() {
    // Two string attributes, ended by a null-named entry; the flag makes lookups ignore the schema
    // name stored with an item.
    static const SecretSchema schema = {"com.zivureror.keychainItem",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// A prompt can appear only when DISPLAY or WAYLAND_DISPLAY holds a non-empty value; a variable
// that is set but empty counts as no display.
bool canPrompt() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// A null error gives a serviceError with an empty message.
VazeSecretServiceFailure serviceError(const GError* error) {
    return {VazeSecretServiceFailure::Kind::serviceError,
            error != nullptr ? QString::fromUtf8(error->message) : QString()};
}

// Whether the default collection can take or give an item without a prompt; where a prompt can appear,
// libsecret asks the desktop to create or unlock the collection itself.
std::optional<VazeSecretServiceFailure> checkDefaultCollection() {
    GError* rawError = nullptr;
    const ObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &rawError));
    // Each error is handed to an ErrorPtr right after its call, so it is freed on every return
    // path.
    ErrorPtr error(rawError);
    if (!service)
        return serviceError(error.get());
    const ObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &rawError));
    error.reset(rawError);
    if (error)
        return serviceError(error.get());
    // With a display, a missing or locked collection is left to libsecret's prompt; without one,
    // those cases are reported, since no prompt could resolve them.
    if (canPrompt())
        return std::nullopt;
    if (!collection)
        return VazeSecretServiceFailure{VazeSecretServiceFailure::Kind::noDefaultCollection, {}};
    if (secret_collection_get_locked(collection.get()))
        return VazeSecretServiceFailure{VazeSecretServiceFailure::Kind::collectionLocked, {}};
    return std::nullopt;
}

} // namespace

std::optional<VazeSecretServiceFailure> store(const QString& label, const QString& service,
                                              const QString& account, const QByteArray& secret) {
    if (auto failure = checkDefaultCollection())
        return failure;
    // The length comes from the byte array, so secrets with embedded zero bytes are stored whole.
    const ValuePtr value(secret_value_new(secret.constData(), secret.size(), "text/plain"));
    // The UTF-8 copies live until the end of the function, so their constData() pointers stay
    // valid through the blocking call.
    const QByteArray labelBytes = label.toUtf8();
    const QByteArray serviceBytes = service.toUtf8();
    const QByteArray accountBytes = account.toUtf8();
    GError* rawError = nullptr;
    // CreateItem with "replace": the service swaps the item in one step, so a refused store keeps the old
    // one.
    const gboolean stored = secret_password_store_binary_sync(
        itemSchema(), SECRET_COLLECTION_DEFAULT, labelBytes.constData(), value.get(), nullptr, &rawError,
        "service", serviceBytes.constData(), "account", accountBytes.constData(), nullptr);
    const ErrorPtr error(rawError);
    // Either a false return or a set error fails; with no error object the message is empty.
    if (!stored || error)
        return serviceError(error.get());
    return std::nullopt;
}

std::optional<QByteArray> lookup(const QString& service, const QString& account) {
    // The failure details are dropped: an unusable collection reads the same as a missing item.
    if (checkDefaultCollection())
        return std::nullopt;
    const QByteArray serviceBytes = service.toUtf8();
    const QByteArray accountBytes = account.toUtf8();
    GError* rawError = nullptr;
    const ValuePtr value(secret_password_lookup_binary_sync(itemSchema(), nullptr, &rawError, "service",
                                                            serviceBytes.constData(), "account",
                                                            accountBytes.constData(), nullptr));
    const ErrorPtr error(rawError);
    // No item found gives a null value without an error, also returned as nothing.
    if (error || !value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // The length from secret_value_get() keeps binary content intact.
    return QByteArray(bytes, static_cast<qsizetype>(length));
}

void clear(const QString& service, const QString& account) {
    if (checkDefaultCollection())
        return;
    const QByteArray serviceBytes = service.toUtf8();
    const QByteArray accountBytes = account.toUtf8();
    GError* rawError = nullptr;
    secret_password_clear_sync(itemSchema(), nullptr, &rawError, "service", serviceBytes.constData(),
                               "account", accountBytes.constData(), nullptr);
    // The error is freed and discarded, so clear() succeeds or fails silently.
    const ErrorPtr error(rawError);
}

} // namespace VevoZov::VazeSecretService
