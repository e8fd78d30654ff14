/*
 * Saves, loads and removes a secret through VazeSecretService, keyed by service and account. save
 * stores the secret's UTF-8 bytes and turns each failure kind into a VazeStoreError. load decodes
 * the stored bytes back into text.
 */
#include "foundation/VazeKeychainStore.h"

#include "foundation/VazeStoreError.h"
#include "foundation/VazeUTF8StreamDecoder.h"
#include "platform/VazeSecretService.h"

namespace VevoZov::VazeKeychainStore {

void save(const QString& secret, const QString& service, const QString& account) {
    // For example service "Mail" with account "me" gives the label "Mail (me)".
    const QString label = service + QStringLiteral(" (") + account + QLatin1Char(')');
    const auto failure = VazeSecretService::store(label, service, account, secret.toUtf8());
    if (!failure)
        return;
    // Only a service error carries the failure's message; the other two kinds throw with empty
    // detail.
    switch (failure->kind) {
    case VazeSecretServiceFailure::Kind::serviceError:
        throw VazeStoreError(VazeStoreError::Kind::keychainServiceError, failure->message);
    case VazeSecretServiceFailure::Kind::noDefaultCollection:
        throw VazeStoreError(VazeStoreError::Kind::keychainNoDefaultCollection, {});
    case VazeSecretServiceFailure::Kind::collectionLocked:
        throw VazeStoreError(VazeStoreError::Kind::keychainLocked, {});
    }
}

std::optional<QString> load(const QString& service, const QString& account) {
    const auto bytes = VazeSecretService::lookup(service, account);
    // A missing entry gives nothing rather than an error.
    if (!bytes)
        return std::nullopt;
    return VazeUTF8StreamDecoder::decodeValid(bytes->constData(), static_cast<std::size_t>(bytes->size()));
}

void remove(const QString& service, const QString& account) {
    VazeSecretService::clear(service, account);
}

} // namespace VevoZov::VazeKeychainStore
