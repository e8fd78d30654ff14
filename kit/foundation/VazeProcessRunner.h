#pragma once

#include "foundation/VazeError.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace VevoZov {

// What a finished child left: its exit code and its collected output.
struct VazeProcessResult {
    // The exit status; for a child ended by a signal, the signal's number.
    std::int32_t exitCode = 0;
    // The whole standard output, or its last 32,768 bytes.
    QByteArray standardOutput;
    // At most the last 32,768 bytes of standard error.
    QByteArray standardError;

    // The bytes as UTF-8, each invalid stretch shown as U+FFFD.
    QString stdoutString() const;
    QString stderrString() const;
    bool operator==(const VazeProcessResult&) const = default;
};

// The runner's failures, described in the current language each time the text is read.
class VazeProcessError : public VazeError {
public:
    enum class Kind {
        binaryNotFound,
        nonZeroExit,
        cancelled
    };

    static VazeProcessError binaryNotFound(const QString& name);
    static VazeProcessError nonZeroExit(std::int32_t code, const QString& standardError);
    static VazeProcessError cancelled();

    Kind kind() const { return kind_; }
    const QString& name() const { return text_; }
    std::int32_t exitCode() const { return code_; }
    using VazeError::errorDescription;
    QString errorDescription(VazeLanguage language) const override;

private:
    VazeProcessError(Kind kind, QString text, std::int32_t code)
        : VazeError("process error"), kind_(kind), text_(std::move(text)), code_(code) {}
    Kind kind_;
    QString text_;
    std::int32_t code_;
};

// Shared between the thread running a child and any thread that may stop it. It refers to the child by
// its pidfd, never by a process id that could be reused.
class VazeProcessCancellation {
public:
    VazeProcessCancellation();
    ~VazeProcessCancellation();
    VazeProcessCancellation(const VazeProcessCancellation&) = delete;
    VazeProcessCancellation& operator=(const VazeProcessCancellation&) = delete;

    bool isCancelled() const;
    // Asks an attached child to terminate (SIGTERM); the runner follows with SIGKILL after a grace period.
    // Harmless when repeated or when nothing runs.
    void cancel();

    // For the runner: the child to signal while it runs (a token cancelled already signals it at once),
    // and the descriptor that becomes readable once cancel() has been called.
    void attach(int pidfd);
    void detach();
    int wakeDescriptor() const { return eventFd_; }

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    int pidfd_ = -1;
    int eventFd_ = -1;
};

namespace VazeProcessRunner {

// Each trimmed stream keeps at most this many bytes, its newest.
inline constexpr std::size_t tailLimit = 32768;
// How long a cancelled child may take to end after SIGTERM before it is killed.
inline constexpr int terminateGraceMilliseconds = 3000;

struct Options {
    // Becomes the child's current folder.
    std::optional<QString> workingDirectory;
    // Keys set over a copy of this process's environment; empty means the environment unchanged.
    QMap<QString, QString> environment;
    bool captureFullStdout = false;
    std::shared_ptr<VazeProcessCancellation> cancellation;
    // Called on the running thread with the text of both streams as it arrives, each byte once, in order;
    // a character split across reads comes out whole.
    std::function<void(const QString&)> onOutput;
};

// Runs `executable` (a path; no shell, no PATH search) with `arguments` to its end, its input at end of
// file, and blocks until it exits. A non-zero exit is not an error. Throws VazeProcessError::cancelled
// when cancelled before or during the run, and std::system_error (with errno) when the child cannot be
// started — then nothing is left running and no descriptor stays open.
VazeProcessResult run(const QString& executable, const QStringList& arguments, const Options& options = {});

} // namespace VazeProcessRunner

namespace VazeBinaryLocator {

// The first executable file named `name` in: the bundle's resource folder's "bin" and the folder itself,
// the extra folders, /opt/homebrew/bin, /usr/local/bin, /usr/bin, /bin, then PATH's absolute folders.
// Nothing for an empty name or one containing "/".
std::optional<QString> locate(const QString& name, const QStringList& extraSearchDirectories = {});

} // namespace VazeBinaryLocator

} // namespace VevoZov
