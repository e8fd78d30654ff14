#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace VevoZov {

// The application's user defaults: QSettings of the organisation "ZivurerOr" and the running application's
// name. Every call opens its own QSettings, so any thread may call; writes are visible to later reads in
// the same process at once.
namespace VazeUserDefaults {

inline constexpr const char* organizationName = "ZivurerOr";

QVariant value(const QString& key);
// The stored text, or nothing when the key is absent or holds no text.
std::optional<QString> string(const QString& key);
void setValue(const QString& key, const QVariant& value);
void removeValue(const QString& key);

} // namespace VazeUserDefaults
} // namespace VevoZov
