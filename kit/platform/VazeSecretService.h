#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace VevoZov {

// Why the Secret Service refused a store.
struct VazeSecretServiceFailure {
    enum class Kind {
        // The bus or the service answered an error; `message` is its text.
        serviceError,
        // There is no default collection and no prompt could create one.
        noDefaultCollection,
        // The default collection is locked and no prompt could unlock it.
        collectionLocked
    };
    Kind kind = Kind::serviceError;
    QString message;
    bool operator==(const VazeSecretServiceFailure&) const = default;
};

// Items of the session's Secret Service (libsecret), identified by the string attributes "service" and
// "account" and kept in the default collection. Every call blocks until the service answers; any thread
// may call. Without a display (no DISPLAY or WAYLAND_DISPLAY) nothing can prompt, so a missing or locked
// default collection is reported at once instead of waiting for a prompt that cannot appear.
namespace VazeSecretService {

// Stores the bytes, replacing an item with the same attributes in one step: an old secret stays in place
// unless the new one was stored. Answers the failure, or nothing when the item was stored.
std::optional<VazeSecretServiceFailure> store(const QString& label, const QString& service,
                                              const QString& account, const QByteArray& secret);
// The stored bytes, or nothing when there is no such item or anything fails.
std::optional<QByteArray> lookup(const QString& service, const QString& account);
// Removes the items with these attributes; a missing item and every failure are silent.
void clear(const QString& service, const QString& account);

} // namespace VazeSecretService
} // namespace VevoZov
