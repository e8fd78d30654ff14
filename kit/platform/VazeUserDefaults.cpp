#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include "platform/VazeOwnFile.h"

namespace VevoZov::VazeUserDefaults {

namespace {

QSettings openDefaults() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(organizationName),
                     QCoreApplication::applicationName());
}

// QSettings opens its file itself, following links and waiting on a FIFO: the path is checked first.
// QSettings reads the file as soon as it is made, so the path is QSettings' own rule for this scope.
bool usable() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
                         QString::fromLatin1(organizationName) + u'/' + QCoreApplication::applicationName() +
                         QStringLiteral(".conf");
    const auto refusal = vazeCheckSettingsFile(path);
    if (refusal)
        vazeLogFileRefusal(QStringLiteral("User defaults refused: ") + *refusal);
    return !refusal;
}

} // namespace

QVariant value(const QString& key) {
    if (!usable())
        return {};
    return openDefaults().value(key);
}

std::optional<QString> string(const QString& key) {
    const QVariant stored = value(key);
    if (!stored.isValid() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

void setValue(const QString& key, const QVariant& value) {
    if (usable())
        openDefaults().setValue(key, value);
}

void removeValue(const QString& key) {
    if (usable())
        openDefaults().remove(key);
}

} // namespace VevoZov::VazeUserDefaults
