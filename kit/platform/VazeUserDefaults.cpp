#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

#include "platform/VazeOwnFile.h"

#include <mutex>

#include <sys/stat.h>

namespace VevoZov::VazeUserDefaults {

namespace {

// A lock file holds a process id, an application name and a host name.
constexpr qsizetype maxLockFileBytes = 4096;

QSettings openDefaults() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(organizationName),
                     QCoreApplication::applicationName());
}

// QSettings reads the file as soon as it is made, so the path is QSettings' own rule for this scope.
QString defaultsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QString::fromLatin1(organizationName) + u'/' + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

// QSettings opens its file, and QLockFile the lock beside it, themselves: following links, waiting on a
// FIFO and reading any size. So each path is checked first: absent, or a regular file of this user's of at
// most `limit` bytes. Nothing when it may be handed over, else why not.
std::optional<QString> checkBeforeQt(const QString& path, qsizetype limit, VazeFileRefusal* refusal) {
    if (auto refused = vazeCheckSettingsFile(path, refusal))
        return refused;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_size > limit)
        return QStringLiteral("\"%1\": is larger than the %2 bytes allowed")
            .arg(path, QString::number(limit));
    return std::nullopt;
}

enum class Use {
    reading,
    writing
};

// Values set in this process that their file could not take, by file and key (nothing: removed), the
// last refusal logged, so a refusal met on every read is logged once, and the rule's refusal met by the
// latest read or write.
struct Kept {
    std::mutex mutex;
    QHash<QString, QHash<QString, std::optional<QVariant>>> values;
    QString lastLogged;
    std::optional<VazeFileRefusal> refused;
};

Kept& kept();

// Reads never take the lock; writes do, and make the folder first: the studio's own, 0700, before Qt makes
// it with the umask's mode.
std::optional<QString> refusal(const QString& path, Use use) {
    VazeFileRefusal refused;
    refused.path = path;
    std::optional<QString> failure;
    if (use == Use::writing)
        failure = vazePrepareOwnFolder(QFileInfo(path).path(), &refused);
    if (!failure)
        failure = checkBeforeQt(path, maxFileBytes, &refused);
    if (!failure && use == Use::writing)
        failure = checkBeforeQt(path + QStringLiteral(".lock"), maxLockFileBytes, &refused);
    Kept& memory = kept();
    const std::lock_guard lock(memory.mutex);
    memory.refused = failure ? std::optional(refused) : std::nullopt;
    return failure;
}

Kept& kept() {
    static Kept shared;
    return shared;
}

void logOnce(const QString& message) {
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        if (memory.lastLogged == message)
            return;
        memory.lastLogged = message;
    }
    vazeLogFileRefusal(message);
}

std::optional<std::optional<QVariant>> keptValue(const QString& path, const QString& key) {
    Kept& memory = kept();
    const std::lock_guard lock(memory.mutex);
    const auto file = memory.values.constFind(path);
    if (file == memory.values.cend())
        return std::nullopt;
    const auto entry = file->constFind(key);
    if (entry == file->cend())
        return std::nullopt;
    return *entry;
}

// Writes the value (nothing: removes the key) to the file, or keeps it in memory where the file cannot
// take it.
void store(const QString& key, const std::optional<QVariant>& value) {
    const QString path = defaultsPath();
    std::optional<QString> failure = refusal(path, Use::writing);
    if (failure) {
        logOnce(QStringLiteral("User defaults refused: ") + *failure);
    } else {
        QSettings settings = openDefaults();
        if (value)
            settings.setValue(key, *value);
        else
            settings.remove(key);
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            failure = QStringLiteral("\"%1\": could not be written").arg(path);
        else if (settings.status() == QSettings::FormatError)
            failure = QStringLiteral("\"%1\": is not a settings file").arg(path);
        if (failure)
            logOnce(QStringLiteral("User defaults not saved: ") + *failure);
    }
    Kept& memory = kept();
    const std::lock_guard lock(memory.mutex);
    if (failure)
        memory.values[path].insert(key, value);
    else if (const auto file = memory.values.find(path); file != memory.values.end())
        file->remove(key);
}

} // namespace

QVariant value(const QString& key) {
    const QString path = defaultsPath();
    if (const auto inMemory = keptValue(path, key))
        return inMemory->value_or(QVariant());
    if (const auto refused = refusal(path, Use::reading)) {
        logOnce(QStringLiteral("User defaults refused: ") + *refused);
        return {};
    }
    return openDefaults().value(key);
}

std::optional<QString> string(const QString& key) {
    const QVariant stored = value(key);
    if (!stored.isValid() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

void setValue(const QString& key, const QVariant& value) {
    store(key, value);
}

void removeValue(const QString& key) {
    store(key, std::nullopt);
}

std::optional<VazeFileRefusal> refusal() {
    Kept& memory = kept();
    const std::lock_guard lock(memory.mutex);
    return memory.refused;
}

} // namespace VevoZov::VazeUserDefaults
