#include "platform/VazeUserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include "platform/VazeOwnFile.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace VevoZov::VazeUserDefaults {

namespace {

// A lock file holds a process id, an application name and a host name.
constexpr qsizetype maxLockFileBytes = 4096;
// How often a write waiting for another program's lock tries it again: within lockWait, and after it.
constexpr int lockRetryIntervalMs = 20;
constexpr int slowLockRetryIntervalMs = 1000;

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
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || info.st_size <= limit)
        return std::nullopt;
    const VazeFileFault tooLarge{VazeFileFault::Kind::tooLarge, 0, limit};
    if (refusal)
        *refusal = {VazeFileRefusal::Reason::unusable, path, false, {}, {}, tooLarge};
    return VazeFileFailure{path, tooLarge}.text();
}

enum class Use {
    reading,
    writing
};

// Values set in this process and not in their file: waiting for its lock, or refused by it (nothing:
// removed), by file and key, with why each refused one was not written; the waiters for their outcome; the
// last refusal logged, so a refusal met on every read is logged once; and the rule's refusal met by the
// latest read or write.
struct Waiter {
    QString path;
    QString key;
    QPointer<QObject> context;
    std::function<void(std::optional<VazeFileFailure>)> done;
};

struct Failure {
    VazeFileFailure why;
    bool refused = false;
};

struct Kept {
    std::mutex mutex;
    QHash<QString, QHash<QString, std::optional<QVariant>>> values;
    QHash<QString, QHash<QString, Failure>> failures;
    // Per file, the keys whose write waits for the lock, when its frequent tries end, the lock another
    // program holds, whether a try is on a timer, and whether the observer was told of the long wait.
    QHash<QString, QSet<QString>> waiting;
    QHash<QString, QDeadlineTimer> deadlines;
    QHash<QString, QString> heldLocks;
    QSet<QString> scheduled;
    QSet<QString> toldWaiting;
    std::function<void(const QStringList&, const QString&)> waitingObserver;
    std::vector<Waiter> waiters;
    QString lastLogged;
    std::optional<VazeFileRefusal> refused;
    bool stopped = false;
};

Kept& kept();

// A refusal met: its line for the log, and why in the studio's terms.
struct Refused {
    QString message;
    VazeFileFailure failure;
};

// Reads never take the lock; writes do, and make the folder first: the studio's own, 0700, before Qt makes
// it with the umask's mode.
std::optional<Refused> refusal(const QString& path, Use use) {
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
    if (!failure)
        return std::nullopt;
    return Refused{*failure, {refused.path, refused.fault}};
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

void callWaiter(const Waiter& waiter, const std::optional<VazeFileFailure>& failure) {
    if (!waiter.context)
        return;
    QMetaObject::invokeMethod(waiter.context.data(), [done = waiter.done, failure] { done(failure); });
}

// Ends the writes of `written`: in the file (no failure), or kept in memory with why. The waiters for them
// are told. True when values set meanwhile (by another thread) still wait.
bool finish(const QString& path, const QHash<QString, std::optional<QVariant>>& written,
            const std::optional<Failure>& failure) {
    bool more = false;
    std::vector<Waiter> told;
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        QSet<QString>& waiting = memory.waiting[path];
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            // A value set again meanwhile is still to be written.
            if (memory.values[path].value(it.key()) != it.value())
                continue;
            waiting.remove(it.key());
            if (failure) {
                memory.failures[path].insert(it.key(), *failure);
            } else {
                memory.values[path].remove(it.key());
                memory.failures[path].remove(it.key());
            }
        }
        std::erase_if(memory.waiters, [&](Waiter& waiter) {
            if (waiter.path != path || waiting.contains(waiter.key) || !written.contains(waiter.key))
                return false;
            told.push_back(std::move(waiter));
            return true;
        });
        more = !waiting.isEmpty();
        if (!more) {
            memory.heldLocks.remove(path);
            memory.toldWaiting.remove(path);
        }
    }
    for (const Waiter& waiter : told)
        callWaiter(waiter, failure ? std::optional(failure->why) : std::nullopt);
    return more;
}

// The studios' own lock held (`handle`), or why not (`busy`: another program holds `busyLock`).
struct LockTry {
    VazeFileHandle handle;
    bool busy = false;
    QString busyLock;
    std::optional<VazeFileFailure> failure;
};

// Whether a live process holds QSettings' lock file. QLockFile counts a file without a live holder as held
// until it is 30 s old; yet any program may leave one (an empty file after `flock FILE true`). A holder
// named in the file and still running holds it; otherwise whoever holds it holds a flock or record lock on
// it, which removeStaleLockFile() tries, and without one the file goes.
bool qtLockHeld(QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application) && pid > 0 &&
        (host.isEmpty() || host == QSysInfo::machineHostName()) &&
        (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
        return true;
    return !lock.removeStaleLockFile();
}

// The studios' own lock beside the file, tried once, then QSettings' lock file, tried once and let go:
// QSettings waits on that one without a limit, so the write goes ahead only when no one holds it. Every
// studio writes under its own lock, so only a program that is none of them could take QSettings' lock in
// between.
LockTry tryLocks(const QString& path) {
    const QFileInfo file(path);
    const QString ownLock =
        file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".lock");
    LockTry result;
    VazeFileRefusal refused;
    result.handle = vazeOpenOwnFile(ownLock, O_RDWR, {.create = true, .refusal = &refused});
    if (!result.handle) {
        result.failure = VazeFileFailure{refused.path, refused.fault};
        return result;
    }
    while (::flock(result.handle.fd(), LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EINTR)
            continue;
        result.busy = code == EWOULDBLOCK;
        result.busyLock = ownLock;
        result.failure =
            VazeFileFailure{ownLock, result.busy ? VazeFileFault{VazeFileFault::Kind::heldByAnotherProgram}
                                                 : VazeFileFault{VazeFileFault::Kind::systemError, code}};
        result.handle = {};
        return result;
    }
    const QString qtLockPath = path + QStringLiteral(".lock");
    QLockFile qtLock(qtLockPath);
    const auto taken = [&qtLock] {
        if (!qtLock.tryLock(0))
            return false;
        qtLock.unlock();
        return true;
    };
    if (!taken() && qtLock.error() == QLockFile::LockFailedError && (qtLockHeld(qtLock) || !taken())) {
        result.busy = true;
        result.busyLock = qtLockPath;
        result.failure = VazeFileFailure{qtLockPath, {VazeFileFault::Kind::heldByAnotherProgram}};
        result.handle = {};
    }
    return result;
}

void writeWaiting(const QString& path);

// Tries the write again later: shortly while lockWait lasts, then about once a second, telling the observer
// once that it waits. True when it will be tried (there is an application to try it from).
bool retryLater(const QString& path, const QString& heldLock) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    bool slow = false;
    bool schedule = false;
    QStringList keys;
    std::function<void(const QStringList&, const QString&)> observer;
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        memory.heldLocks.insert(path, heldLock);
        slow = memory.deadlines.value(path, QDeadlineTimer(0)).hasExpired();
        if (slow && !memory.toldWaiting.contains(path)) {
            memory.toldWaiting.insert(path);
            observer = memory.waitingObserver;
            keys = memory.waiting.value(path).values();
            keys.sort();
        }
        // A try made out of turn (writeWaitingNow) leaves the timer already set.
        schedule = !memory.scheduled.contains(path);
        memory.scheduled.insert(path);
    }
    if (schedule)
        QTimer::singleShot(slow ? slowLockRetryIntervalMs : lockRetryIntervalMs, application, [path] {
            {
                Kept& memory = kept();
                const std::lock_guard lock(memory.mutex);
                memory.scheduled.remove(path);
            }
            writeWaiting(path);
        });
    if (observer)
        QMetaObject::invokeMethod(application, [observer, keys, heldLock] { observer(keys, heldLock); });
    return true;
}

// Writes the values to the file: nothing when written, else why not. Where another program holds a lock,
// the write is tried again later: `retrying` is then set.
std::optional<Failure> writeNow(const QString& path, const QHash<QString, std::optional<QVariant>>& written,
                                bool& retrying) {
    if (auto refused = refusal(path, Use::writing)) {
        logOnce(QStringLiteral("User defaults refused: ") + refused->message);
        return Failure{refused->failure, true};
    }
    // Past the file size limit the write fails as on a full disk, instead of the process being killed.
    vazeIgnoreFileSizeSignal();
    std::optional<VazeFileFailure> failure;
    const LockTry locks = tryLocks(path);
    if (locks.busy) {
        retrying = retryLater(path, locks.busyLock);
        if (retrying)
            return std::nullopt;
    }
    if (locks.failure) {
        failure = locks.failure;
    } else {
        QSettings settings = openDefaults();
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (it.value())
                settings.setValue(it.key(), *it.value());
            else
                settings.remove(it.key());
        }
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            failure = VazeFileFailure{path, {VazeFileFault::Kind::notWritten}};
        else if (settings.status() == QSettings::FormatError)
            failure = VazeFileFailure{path, {VazeFileFault::Kind::noSettingsRecord}};
    }
    if (!failure)
        return std::nullopt;
    logOnce(QStringLiteral("User defaults not saved: ") + failure->text());
    return Failure{*failure, false};
}

// Writes every value of the file that waits to be written, when its locks can be had at once.
void writeWaiting(const QString& path) {
    for (bool more = true; more;) {
        QHash<QString, std::optional<QVariant>> written;
        {
            Kept& memory = kept();
            const std::lock_guard lock(memory.mutex);
            if (memory.stopped)
                return;
            for (const QString& key : memory.waiting.value(path))
                written.insert(key, memory.values[path].value(key));
        }
        if (written.isEmpty())
            return;
        bool retrying = false;
        const std::optional<Failure> failure = writeNow(path, written, retrying);
        if (retrying)
            return;
        more = finish(path, written, failure);
    }
}

// Keeps the value (nothing: the key removed) in memory and writes it to the file; it stays in memory where
// the file cannot take it.
void store(const QString& key, const std::optional<QVariant>& value) {
    const QString path = defaultsPath();
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        memory.values[path].insert(key, value);
        QSet<QString>& waiting = memory.waiting[path];
        const bool underWay = !waiting.isEmpty();
        waiting.insert(key);
        // A write waiting for the lock takes this value with it.
        if (underWay)
            return;
        memory.deadlines.insert(path, QDeadlineTimer(lockWait));
    }
    writeWaiting(path);
}

} // namespace

QVariant value(const QString& key) {
    const QString path = defaultsPath();
    if (const auto inMemory = keptValue(path, key))
        return inMemory->value_or(QVariant());
    if (const auto refused = refusal(path, Use::reading)) {
        logOnce(QStringLiteral("User defaults refused: ") + refused->message);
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

void whenSaved(const QString& key, QObject* context,
               std::function<void(std::optional<VazeFileFailure>)> done) {
    const QString path = defaultsPath();
    Waiter waiter{path, key, context, std::move(done)};
    std::optional<VazeFileFailure> failure;
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        if (memory.waiting.value(path).contains(key)) {
            memory.waiters.push_back(std::move(waiter));
            return;
        }
        if (const auto file = memory.failures.constFind(path); file != memory.failures.cend())
            if (const auto entry = file->constFind(key); entry != file->cend())
                failure = entry->why;
    }
    callWaiter(waiter, failure);
}

void setWaitingObserver(std::function<void(const QStringList&, const QString&)> observer) {
    Kept& memory = kept();
    const std::lock_guard lock(memory.mutex);
    memory.waitingObserver = std::move(observer);
}

std::vector<VazeUnsavedValue> unsaved() {
    const QString path = defaultsPath();
    Kept& memory = kept();
    const std::lock_guard lock(memory.mutex);
    std::vector<VazeUnsavedValue> values;
    const QString heldLock = memory.heldLocks.value(path);
    const VazeFileFailure held{heldLock, {VazeFileFault::Kind::heldByAnotherProgram}};
    for (const QString& key : memory.waiting.value(path))
        values.push_back({key, held, heldLock, true, false});
    const QHash<QString, Failure> failed = memory.failures.value(path);
    for (auto it = failed.cbegin(); it != failed.cend(); ++it)
        if (!memory.waiting.value(path).contains(it.key()))
            values.push_back({it.key(), it->why, {}, false, it->refused});
    return values;
}

void stopWriting() {
    Kept& memory = kept();
    const std::lock_guard lock(memory.mutex);
    memory.stopped = true;
}

void resumeWriting() {
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        memory.stopped = false;
    }
    writeWaitingNow();
}

void writeRefused() {
    const QString path = defaultsPath();
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        if (memory.stopped)
            return;
        QSet<QString>& waiting = memory.waiting[path];
        const bool underWay = !waiting.isEmpty();
        const QHash<QString, Failure> failed = memory.failures.value(path);
        for (auto it = failed.cbegin(); it != failed.cend(); ++it)
            if (it->refused)
                waiting.insert(it.key());
        // A write waiting for the lock takes them with it.
        if (underWay || waiting.isEmpty())
            return;
        memory.deadlines.insert(path, QDeadlineTimer(lockWait));
    }
    writeWaiting(path);
}

void writeWaitingNow() {
    QStringList paths;
    {
        Kept& memory = kept();
        const std::lock_guard lock(memory.mutex);
        for (auto it = memory.waiting.cbegin(); it != memory.waiting.cend(); ++it)
            if (!it->isEmpty())
                paths.append(it.key());
    }
    for (const QString& path : paths)
        writeWaiting(path);
}

} // namespace VevoZov::VazeUserDefaults
