#pragma once

#include <QString>

#include <optional>

namespace VevoZov {

// One secret text per service and account, kept by the session's Secret Service in the default (login)
// keyring, never in a file of ours. Any thread may call.
namespace VazeKeychainStore {

// Stores the secret's UTF-8 bytes, replacing an older secret of the same service and account in one step;
// after a failure the older secret is still there. Throws VazeStoreError (without the secret) when the
// keyring is unreachable, missing or locked with no way to prompt, or refuses the item.
void save(const QString& secret, const QString& service, const QString& account);
// The stored secret, or nothing when there is none, its bytes are not UTF-8, or anything fails.
std::optional<QString> load(const QString& service, const QString& account);
// Removes the secret; a missing one and every failure are silent.
void remove(const QString& service, const QString& account);

} // namespace VazeKeychainStore
} // namespace VevoZov
