#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>
#include <QSettings>

namespace VevoZov::VazeUserDefaults {

namespace {

QSettings openDefaults() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(organizationName),
                     QCoreApplication::applicationName());
}

} // namespace

QVariant value(const QString& key) {
    return openDefaults().value(key);
}

std::optional<QString> string(const QString& key) {
    const QVariant stored = value(key);
    if (!stored.isValid() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

void setValue(const QString& key, const QVariant& value) {
    openDefaults().setValue(key, value);
}

void removeValue(const QString& key) {
    openDefaults().remove(key);
}

} // namespace VevoZov::VazeUserDefaults
