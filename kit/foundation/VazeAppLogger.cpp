#include "foundation/VazeAppLogger.h"
#include "foundation/VazeLogClock.h"

#include "platform/VazeApplicationSupport.h"
#include "platform/VazeFileSystem.h"
#include "platform/VazeOwnFile.h"
#include "platform/VazeWorkspace.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include <fcntl.h>
#include <paths.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace VevoZov {

namespace {

constexpr mode_t kFolderMode = 0700;
// How often entries waiting for the folder's lock try it again.
constexpr std::chrono::milliseconds lockRetryInterval{20};

QString hyphenatedLowerName(const QString& appName) {
    QString name = appName.toLower();
    name.replace(u' ', u'-');
    return name;
}

// The redaction rules, each with the words one of which (in any case) every match of it holds: text with
// none of them is passed over without running the patterns.
struct RedactionSource {
    const char16_t* pattern;
    const char16_t* replacement;
    std::array<const char*, 4> words; // the first ones, the rest null
};

constexpr RedactionSource redactionSources[] = {
    {u"(?i)(bearer\\s+)[A-Za-z0-9._\\-]{8,}", u"$1[REDACTED]", {"bearer"}},
    {u"\\b(sk-[A-Za-z0-9_\\-]{10,})\\b", u"[REDACTED_KEY]", {"sk-"}},
    {u"\\b(AIza[0-9A-Za-z\\-_]{16,})\\b", u"[REDACTED_KEY]", {"aiza"}},
    {u"(?i)((?:api[_-]?key|token|secret|password)\\s*[=:]\\s*)[^\\s,;\"']+",
     u"$1[REDACTED]",
     {"key", "token", "secret", "password"}},
};
constexpr std::size_t redactionRuleCount = std::size(redactionSources);

// The rules compiled once for the process; a rule whose pattern does not compile is skipped.
struct RedactionRule {
    std::unique_ptr<icu::RegexPattern> pattern;
    icu::UnicodeString replacement;
};

const std::array<RedactionRule, redactionRuleCount>& redactionRules() {
    static const std::array<RedactionRule, redactionRuleCount> rules = [] {
        std::array<RedactionRule, redactionRuleCount> compiled;
        for (std::size_t i = 0; i < compiled.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError{};
            compiled[i].pattern.reset(icu::RegexPattern::compile(
                icu::UnicodeString(redactionSources[i].pattern), 0, parseError, status));
            if (U_FAILURE(status))
                compiled[i].pattern.reset();
            compiled[i].replacement = icu::UnicodeString(redactionSources[i].replacement);
        }
        return compiled;
    }();
    return rules;
}

// True when no rule can match: ASCII text (no case folding beyond ASCII to consider) that holds none of
// the rules' words. Most entries are such, and they neither compile nor run the patterns.
bool cannotHoldSecret(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    for (const RedactionSource& source : redactionSources)
        for (const char* word : source.words)
            if (word && text.contains(QLatin1String(word), Qt::CaseInsensitive))
                return false;
    return true;
}

// Matchers hold per-match state, so each thread keeps its own, made once from the shared patterns.
icu::RegexMatcher* matcherFor(std::size_t rule) {
    thread_local std::array<std::unique_ptr<icu::RegexMatcher>, redactionRuleCount> matchers;
    if (!matchers[rule]) {
        const auto& pattern = redactionRules()[rule].pattern;
        if (!pattern)
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        matchers[rule].reset(pattern->matcher(status));
        if (U_FAILURE(status))
            matchers[rule].reset();
    }
    return matchers[rule].get();
}

QString currentTimestamp() {
    const VazeLogClock clock = vazeLogClock.load(std::memory_order_relaxed);
    return vazeLogTimestamp(clock ? clock() : QDateTime::currentMSecsSinceEpoch());
}

int syslogPriority(VazeLogLevel level) {
    switch (level) {
    case VazeLogLevel::debug:
        return LOG_DEBUG;
    case VazeLogLevel::info:
        return LOG_INFO;
    case VazeLogLevel::warn:
        return LOG_WARNING;
    case VazeLogLevel::error:
        return LOG_ERR;
    }
    return LOG_INFO;
}

// syslog(3) opens the system-log socket afresh on every call while none exists (a container, a minimal
// session): look for it at most every few seconds instead of paying three failing calls per entry.
bool systemLogPresent() {
    static std::atomic<qint64> checkedAt{std::numeric_limits<qint64>::min()};
    static std::atomic<bool> present{false};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 last = checkedAt.load(std::memory_order_relaxed);
    // Compared without subtracting: the first call's `last` is the lowest value there is.
    if (now < last || now >= last + 5000) {
        struct stat info {};
        present.store(::stat(_PATH_LOG, &info) == 0 && S_ISSOCK(info.st_mode), std::memory_order_relaxed);
        checkedAt.store(now, std::memory_order_relaxed);
    }
    return present.load(std::memory_order_relaxed);
}

void mirrorToSyslog(VazeLogLevel level, const QString& text) {
    if (!systemLogPresent())
        return;
    // The text is an argument, never the format: a "%n" in a message stays text.
    ::syslog(LOG_USER | syslogPriority(level), "%s", text.toUtf8().constData());
}

bool entryExists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

struct Registry {
    std::mutex mutex;
    std::map<QString, std::shared_ptr<VazeAppLogger>> loggers;
};

Registry& registry() {
    // Never destroyed: loggers live until the process ends, also for threads still logging at exit.
    static Registry* value = new Registry;
    return *value;
}

} // namespace

std::shared_ptr<VazeAppLogger> VazeAppLogger::shared(const QString& appName,
                                                     VersionProvider versionProvider) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    auto found = shared.loggers.find(appName);
    if (found != shared.loggers.end())
        return found->second;
    if (!versionProvider)
        versionProvider = [] { return VazeAppVersion::current(); };
    auto logger = std::make_shared<VazeAppLogger>(appName, std::nullopt, defaultMaxFileBytes,
                                                  defaultMaxRotatedFiles, std::move(versionProvider));
    shared.loggers.emplace(appName, logger);
    return logger;
}

VazeAppLogger::VazeAppLogger(const QString& appName, const std::optional<QString>& directory,
                             std::uint64_t maxFileBytes, int maxRotatedFiles, VersionProvider versionProvider)
    : appName_(appName),
      logDirectory_(directory ? *directory : vazeMakerSupportDirectory() + u'/' + appName + "/logs"),
      currentLogFile_(logDirectory_ + u'/' + hyphenatedLowerName(appName) + ".log"),
      maxFileBytes_(std::max(maxFileBytes, minimumMaxFileBytes)),
      maxRotatedFiles_(std::max(maxRotatedFiles, 1)), versionProvider_(std::move(versionProvider)),
      systemLogMirror_(mirrorToSyslog) {}

QString VazeAppLogger::rotatedLogFilePath(int number) const {
    return currentLogFile_ + u'.' + QString::number(number);
}

void VazeAppLogger::setSystemLogMirror(SystemLogMirror mirror) {
    systemLogMirror_ = mirror ? std::move(mirror) : SystemLogMirror(mirrorToSyslog);
}

QString VazeAppLogger::redactSecrets(const QString& text) {
    if (cannotHoldSecret(text))
        return text;
    icu::UnicodeString current(reinterpret_cast<const UChar*>(text.utf16()),
                               static_cast<int32_t>(text.size()));
    for (std::size_t rule = 0; rule < redactionRules().size(); ++rule) {
        icu::RegexMatcher* matcher = matcherFor(rule);
        if (!matcher)
            continue;
        UErrorCode status = U_ZERO_ERROR;
        matcher->reset(current);
        icu::UnicodeString replaced = matcher->replaceAll(redactionRules()[rule].replacement, status);
        // The matcher must not keep pointing at text that is about to change.
        static const icu::UnicodeString nothing;
        matcher->reset(nothing);
        if (U_SUCCESS(status))
            current = std::move(replaced);
    }
    return QString(reinterpret_cast<const QChar*>(current.getBuffer()), current.length());
}

QByteArray VazeAppLogger::entryLine(VazeLogLevel level, const QString& category, const QString& message) {
    // log never throws: a provider that does gives way to the build's own version.
    VazeAppVersion version;
    try {
        version = versionProvider_ ? versionProvider_() : VazeAppVersion::current();
    } catch (...) {
        version = VazeAppVersion::current();
    }
    VazeLogEntry entry{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                       currentTimestamp(),
                       level,
                       category,
                       redactSecrets(message),
                       version.shortVersion,
                       version.buildNumber};
    try {
        systemLogMirror_(level, u'[' + entry.category + "] " + entry.message);
    } catch (...) {
        // A failing mirror costs the mirror, never the file.
    }
    return vazeLogLine(entry);
}

void VazeAppLogger::log(VazeLogLevel level, const QString& category, const QString& message) {
    const QByteArray line = entryLine(level, category, message);
    std::lock_guard lock(lock_);
    writeLocked(line);
}

VazeAppLogger::~VazeAppLogger() {
    if (retry_.joinable())
        retry_.join();
}

void VazeAppLogger::writeLocked(const QByteArray& line) {
    // Entries already waiting go first; the oldest give way past the cap.
    if (!pending_.empty()) {
        pending_.push_back(line);
        if (pending_.size() > maxWaiting_) {
            pending_.pop_front();
            ++droppedPending_;
        }
        return;
    }
    if (appendLocked(line)) {
        lockTimedOut_ = false;
        return;
    }
    if (lockTimedOut_ || finished_) {
        writeToStandardError(line);
        return;
    }
    pending_.push_back(line);
    // A thread that tried before has left nothing waiting, so it has ended or is about to.
    if (retry_.joinable())
        retry_.join();
    retry_ = std::thread([this] { retryPending(); });
}

QByteArray VazeAppLogger::pendingLinesLocked() const {
    QByteArray lines;
    if (droppedPending_ > 0) {
        // About the log itself: written, not mirrored.
        const VazeAppVersion version = VazeAppVersion::current();
        lines =
            vazeLogLine({QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), currentTimestamp(),
                         VazeLogLevel::warn, QStringLiteral("lifecycle"),
                         QStringLiteral("%1 older log entries were dropped while waiting for the log's lock")
                             .arg(droppedPending_),
                         version.shortVersion, version.buildNumber});
    }
    for (const QByteArray& line : pending_)
        lines += line;
    return lines;
}

// Tries the folder's lock again every few milliseconds for the waiting entries, until it is taken or
// the logger's wait has passed, or the end `finish` sets; a logger going away waits for that too.
void VazeAppLogger::retryPending() {
    const auto deadline = std::chrono::steady_clock::now() + lockWait_;
    std::unique_lock lock(lock_);
    bool finishSeen = false;
    while (!pending_.empty()) {
        retryWake_.wait_for(lock, lockRetryInterval, [&] { return finishBy_.has_value() && !finishSeen; });
        finishSeen = finishBy_.has_value();
        const auto now = std::chrono::steady_clock::now();
        const QByteArray lines = pendingLinesLocked();
        if (appendLocked(lines)) {
            lockTimedOut_ = false;
        } else if (now >= deadline || (finishBy_ && now >= *finishBy_)) {
            lockTimedOut_ = true;
            reportWriteFailure(lockFilePath() +
                               QStringLiteral(": is held by another program; entries go to standard error"));
            writeToStandardError(lines);
        } else {
            continue;
        }
        pending_.clear();
        droppedPending_ = 0;
    }
}

void VazeAppLogger::finish(std::chrono::steady_clock::time_point deadline) {
    {
        std::lock_guard lock(lock_);
        finished_ = true;
        finishBy_ = deadline;
    }
    retryWake_.notify_all();
    if (retry_.joinable())
        retry_.join();
}

void VazeAppLogger::finishAll(std::chrono::steady_clock::time_point deadline) {
    std::vector<std::shared_ptr<VazeAppLogger>> loggers;
    {
        Registry& shared = registry();
        std::lock_guard lock(shared.mutex);
        for (const auto& [name, logger] : shared.loggers)
            loggers.push_back(logger);
    }
    for (const auto& logger : loggers)
        logger->finish(deadline);
}

// Each entry's line as the file would hold it, after the logger's name.
void VazeAppLogger::writeToStandardError(const QByteArray& lines) const {
    const QByteArray prefix = ("[VazeAppLogger:" + appName_ + "] ").toUtf8();
    QByteArray text;
    for (qsizetype start = 0; start < lines.size();) {
        qsizetype end = lines.indexOf('\n', start);
        end = end < 0 ? lines.size() : end + 1;
        text += prefix;
        text += QByteArrayView(lines).sliced(start, end - start);
        start = end;
    }
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

// The live file's lock, shared with every other process logging to the same folder: appends and rotation
// happen under it, so two studios neither interleave half lines nor rotate the same file twice. Only ever
// tried: `busy` says another process holds it.
VazeFileHandle VazeAppLogger::lockFolderLocked(bool& busy) {
    const auto openLock = [this] { return vazeOpenOwnFile(lockFilePath(), O_RDWR, {.create = true}); };
    VazeFileHandle lockFile = folderChecked_ ? openLock() : VazeFileHandle();
    if (!lockFile) {
        // The first entry (or a folder removed since): the folder is checked before anything is made in it,
        // and temporary files a killed writer left are removed.
        if (const auto failure = vazePrepareOwnFolder(logDirectory_)) {
            reportWriteFailure(*failure);
            return {};
        }
        if (!folderChecked_)
            vazeRemoveStaleTemporaryFiles(logDirectory_, QFileInfo(currentLogFile_).fileName());
        folderChecked_ = true;
        QString failure;
        lockFile = vazeOpenOwnFile(lockFilePath(), O_RDWR, {.create = true}, &failure);
        if (!lockFile) {
            reportWriteFailure(failure);
            return {};
        }
    }
    busy = false;
    while (::flock(lockFile.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            busy = true;
            return {};
        }
        if (errno != EINTR) {
            reportWriteFailure(VazeFileSystem::errorText(errno));
            return {};
        }
    }
    return lockFile;
}

bool VazeAppLogger::appendLocked(const QByteArray& lines) {
    vazeIgnoreFileSizeSignal();
    bool busy = false;
    const VazeFileHandle lockFile = lockFolderLocked(busy);
    if (!lockFile)
        return !busy;
    // One entry at a time, so that entries that waited rotate as they would have one by one.
    for (qsizetype start = 0; start < lines.size();) {
        const qsizetype lineFeed = lines.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? lines.size() : lineFeed + 1;
        appendLineLocked(lines.sliced(start, end - start));
        start = end;
    }
    return true;
}

// Appends whole lines only: a line cut by a full disk or the file size limit is rolled back, and when that
// fails too, the next entry starts on a line of its own.
void VazeAppLogger::appendLineLocked(const QByteArray& bytes) {
    QString failure;
    const auto openLive = [&] {
        return vazeOpenOwnFile(currentLogFile_, O_RDWR | O_APPEND, {.create = true}, &failure);
    };
    VazeFileHandle live = openLive();
    struct stat info {};
    if (live && ::fstat(live.fd(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) >= maxFileBytes_) {
        live = {};
        rotateLocked();
        live = openLive();
    }
    if (!live || ::fstat(live.fd(), &info) != 0) {
        reportWriteFailure(live ? VazeFileSystem::errorText(errno) : failure);
        return;
    }
    const off_t start = info.st_size;
    char last = '\n';
    const bool glued = start > 0 && ::pread(live.fd(), &last, 1, start - 1) == 1 && last != '\n';
    const QByteArray line = glued ? '\n' + bytes : bytes;
    int error = 0;
    for (qsizetype written = 0; written < line.size();) {
        const ssize_t n =
            ::write(live.fd(), line.constData() + written, static_cast<size_t>(line.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += n;
    }
    if (error != 0) {
        // Under the lock nobody else appended since `start`.
        while (::ftruncate(live.fd(), start) != 0 && errno == EINTR) {
        }
        reportWriteFailure(VazeFileSystem::errorText(error));
    }
}

// Runs under the folder's lock. Every failure here is ignored: the append still follows.
void VazeAppLogger::rotateLocked() {
    ::unlink(QFile::encodeName(rotatedLogFilePath(maxRotatedFiles_)).constData());
    for (int i = maxRotatedFiles_ - 1; i >= 1; --i) {
        const QByteArray from = QFile::encodeName(rotatedLogFilePath(i));
        if (entryExists(from))
            ::rename(from.constData(), QFile::encodeName(rotatedLogFilePath(i + 1)).constData());
    }
    ::rename(QFile::encodeName(currentLogFile_).constData(),
             QFile::encodeName(rotatedLogFilePath(1)).constData());
}

QString VazeAppLogger::lockFilePath() const {
    return logDirectory_ + QStringLiteral("/.") + QFileInfo(currentLogFile_).fileName() +
           QStringLiteral(".lock");
}

void VazeAppLogger::reportWriteFailure(const QString& description) const {
    const QByteArray line = ("[VazeAppLogger:" + appName_ + "] write failed: " + description + '\n').toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

std::vector<VazeLogEntry> VazeAppLogger::recentEntries(int limit, VazeLogLevel minimumLevel) const {
    std::vector<VazeLogEntry> result;
    if (limit < 1)
        return result;
    std::lock_guard lock(lock_);
    // Another process may have appended past the threshold before rotating; anything far larger is not a
    // file this logger wrote.
    const auto read = vazeReadOwnFile(currentLogFile_, static_cast<qsizetype>(maxFileBytes_) * 2 + 1'048'576);
    if (!read)
        return result;
    const QByteArray& text = *read;
    const char* const begin = text.constData();
    const char* end = begin + text.size();
    // Newest last in the file: walk the lines backwards and decode only as many as needed.
    while (end != begin && static_cast<int>(result.size()) < limit) {
        const void* lineFeed = ::memrchr(begin, '\n', static_cast<std::size_t>(end - begin));
        const char* start = lineFeed ? static_cast<const char*>(lineFeed) + 1 : begin;
        if (start != end) {
            auto entry = vazeDecodeLogLine(QByteArrayView(start, end - start), minimumLevel);
            if (entry)
                result.push_back(std::move(*entry));
        }
        end = start == begin ? begin : start - 1;
    }
    return result;
}

QString VazeAppLogger::exportPlainText(int limit, VazeLogLevel minimumLevel) const {
    const auto entries = recentEntries(limit, minimumLevel);
    QString text;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + it->timestamp + "] [" + label(it->level) + "] [v" + it->version + u'#' + it->build +
                "] [" + it->category + "] " + it->message;
    }
    return text;
}

void VazeAppLogger::clear() {
    std::lock_guard lock(lock_);
    // Held by another process, the files go all the same, as when the lock cannot be had at all.
    bool busy = false;
    const VazeFileHandle lockFile = lockFolderLocked(busy);
    ::unlink(QFile::encodeName(currentLogFile_).constData());
    for (int i = 1; i <= maxRotatedFiles_; ++i)
        ::unlink(QFile::encodeName(rotatedLogFilePath(i)).constData());
}

void VazeAppLogger::revealInFinder() const {
    VazeFileSystem::createDirectories(logDirectory_, kFolderMode);
    const QUrl folder = logDirectoryURL();
    auto openFolder = [folder] { VazeWorkspace::openUrl(folder); };
    if (!entryExists(QFile::encodeName(currentLogFile_))) {
        openFolder();
        return;
    }
    VazeWorkspace::showItemsInFileManager({currentLogFileURL()}, openFolder);
}

} // namespace VevoZov
