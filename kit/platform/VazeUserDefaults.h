#pragma once

#include <QString>
#include <QVariant>

#include "platform/VazeOwnFile.h"

#include <optional>

namespace VevoZov {

// The application's user defaults: QSettings of the organisation "ZivurerOr" and the running application's
// name. Every call opens its own QSettings, so any thread may call; writes are visible to later reads in
// the same process at once. Where the file (or its lock) cannot be used — not a regular file of this
// user's, larger than maxFileBytes, or not writable — a value set is kept in memory for the process's life
// instead, and the refusal is logged.
namespace VazeUserDefaults {

inline constexpr const char* organizationName = "ZivurerOr";
// The file holds a few short values; anything larger is not read at all.
inline constexpr qsizetype maxFileBytes = qsizetype{1} << 20;

QVariant value(const QString& key);
// The stored text, or nothing when the key is absent or holds no text.
std::optional<QString> string(const QString& key);
void setValue(const QString& key, const QVariant& value);
void removeValue(const QString& key);
// Why the rule of ownership refused the file (or its folder) at the latest read or write; nothing when that
// one went through.
std::optional<VazeFileRefusal> refusal();

} // namespace VazeUserDefaults
} // namespace VevoZov
