#pragma once

#include "foundation/VazeAppVersion.h"
#include "foundation/VazeLogEntry.h"
#include "platform/VazeOwnFile.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace VevoZov {

// The application's runtime log: one compact JSON line per entry in
// $XDG_DATA_HOME/ZivurerOr/<name>/logs/<name in lower case, spaces as hyphens>.log, rotated by size into
// ".1" (newest) … ".N", with credentials redacted before anything is written, and mirrored to syslog(3).
// Used from any thread; processes logging to the same folder append and rotate under a shared lock file
// (".<live file name>.lock"). That lock is never waited on by the caller: while another process holds it,
// entries wait in order on a thread of the logger's, which tries the lock again for lockWait; then they go
// to standard error, as do later entries that find the lock held, until a try takes it again. At most
// maxWaitingEntries wait: past it the oldest are dropped, and one entry says how many.
class VazeAppLogger {
public:
    using VersionProvider = std::function<VazeAppVersion()>;
    // Receives every entry's level and "[category] message" text; syslog(3) unless replaced.
    using SystemLogMirror = std::function<void(VazeLogLevel, const QString& text)>;

    static constexpr std::uint64_t defaultMaxFileBytes = 2'097'152;
    static constexpr int defaultMaxRotatedFiles = 5;
    static constexpr std::uint64_t minimumMaxFileBytes = 4096;
    // How long entries wait at most for another process's lock on the log folder.
    static constexpr std::chrono::milliseconds lockWait{2000};
    static constexpr std::size_t maxWaitingEntries = 10000;

    // The process's one logger for `appName` (exact, case-sensitive), created on first use with the default
    // folder, 2,097,152 bytes and 5 rotated files. A provider passed for a name already registered is
    // ignored; without one the logger asks VazeAppVersion::current() for every entry.
    static std::shared_ptr<VazeAppLogger> shared(const QString& appName,
                                                 VersionProvider versionProvider = {});

    // `directory` absent: the default folder. A threshold below 4096 becomes 4096, a rotated-file count below
    // 1 becomes 1. Creates no folder or file.
    VazeAppLogger(const QString& appName, const std::optional<QString>& directory, std::uint64_t maxFileBytes,
                  int maxRotatedFiles, VersionProvider versionProvider);
    // Waits for entries still waiting for the lock: written, or on standard error after lockWait.
    ~VazeAppLogger();
    VazeAppLogger(const VazeAppLogger&) = delete;
    VazeAppLogger& operator=(const VazeAppLogger&) = delete;

    const QString& appName() const { return appName_; }
    const QString& logDirectoryPath() const { return logDirectory_; }
    const QString& currentLogFilePath() const { return currentLogFile_; }
    QUrl logDirectoryURL() const { return QUrl::fromLocalFile(logDirectory_); }
    QUrl currentLogFileURL() const { return QUrl::fromLocalFile(currentLogFile_); }
    std::uint64_t maxFileBytes() const { return maxFileBytes_; }
    int maxRotatedFiles() const { return maxRotatedFiles_; }
    // "<live file>.<number>", 1 the newest.
    QString rotatedLogFilePath(int number) const;

    // Writes one entry; never throws and never waits for another process. A failed write is reported on
    // standard error and the entry is lost.
    void log(VazeLogLevel level, const QString& category, const QString& message);
    void debug(const QString& message, const QString& category) {
        log(VazeLogLevel::debug, category, message);
    }
    void info(const QString& message, const QString& category) { log(VazeLogLevel::info, category, message); }
    void warn(const QString& message, const QString& category) { log(VazeLogLevel::warn, category, message); }
    void error(const QString& message, const QString& category) {
        log(VazeLogLevel::error, category, message);
    }

    // The newest entries of the live file at `minimumLevel` or above, newest first, at most `limit`. Lines
    // that do not decode (broken JSON, a missing key, an unknown level, bytes that are not UTF-8) are
    // skipped.
    std::vector<VazeLogEntry> recentEntries(int limit, VazeLogLevel minimumLevel) const;
    // The same entries oldest first, one "[timestamp] [LEVEL] [vversion#build] [category] message" line each,
    // joined by line feeds; empty when there are none.
    QString exportPlainText(int limit, VazeLogLevel minimumLevel) const;
    // Deletes the live file and the numbered files; the folder stays.
    void clear();
    // Shows the live file selected in the file manager, or opens the log folder where the file is missing or
    // no file manager service answers.
    void revealInFinder() const;

    // The four redaction rules, in order: bearer credentials, sk- keys, AIza keys, key words with = or :.
    static QString redactSecrets(const QString& text);

    // For tests and embedders; set before the logger is used.
    void setSystemLogMirror(SystemLogMirror mirror);
    // How many entries may wait for the lock (maxWaitingEntries unless set): a test reaches the cap well
    // within lockWait on a loaded machine.
    void setMaxWaitingEntries(std::size_t count) { maxWaiting_ = count; }
    // How long entries wait for the lock (lockWait unless set): on a loaded machine the logger's thread may
    // get too few turns within lockWait to find another writer's lock free between its appends.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    // Before the process ends: entries waiting for the lock are tried until `deadline` at the latest, then
    // go to standard error, and the logger's thread has ended on return. Later entries that find the lock
    // held go to standard error at once. finishAll does so for every shared logger.
    void finish(std::chrono::steady_clock::time_point deadline);
    static void finishAll(std::chrono::steady_clock::time_point deadline);

private:
    VazeFileHandle lockFolderLocked(bool& busy);
    void rotateLocked();
    // Appends the entries' lines under the folder's lock; false, with nothing written, while another process
    // holds it.
    bool appendLocked(const QByteArray& lines);
    void appendLineLocked(const QByteArray& bytes);
    void writeLocked(const QByteArray& line);
    void retryPending();
    // The waiting entries as one text, after a line that says how many were dropped.
    QByteArray pendingLinesLocked() const;
    QByteArray entryLine(VazeLogLevel level, const QString& category, const QString& message);
    void writeToStandardError(const QByteArray& lines) const;
    QString lockFilePath() const;
    void reportWriteFailure(const QString& description) const;

    const QString appName_;
    const QString logDirectory_;
    const QString currentLogFile_;
    const std::uint64_t maxFileBytes_;
    const int maxRotatedFiles_;
    VersionProvider versionProvider_;
    SystemLogMirror systemLogMirror_;
    mutable std::mutex lock_;
    bool folderChecked_ = false;
    // Entries waiting for the folder's lock, oldest first, and how many older ones were dropped; the thread
    // trying it while there are any, woken early by `finish`.
    std::deque<QByteArray> pending_;
    std::size_t droppedPending_ = 0;
    std::size_t maxWaiting_ = maxWaitingEntries;
    std::chrono::milliseconds lockWait_ = lockWait;
    std::thread retry_;
    std::condition_variable retryWake_;
    std::optional<std::chrono::steady_clock::time_point> finishBy_;
    // The last wait for the lock ran out, or the process is ending: entries that find it held go to
    // standard error at once.
    bool lockTimedOut_ = false;
    bool finished_ = false;
};

} // namespace VevoZov
