/*
 * Runs an external program and finds executables. run spawns the child with posix_spawn, with
 * standard input from /dev/null and standard output and error into pipes. It polls those pipes
 * with the child's pidfd and, when a cancellation token is given, its eventfd, until the child
 * exits. Output is kept whole or as a bounded tail and can also be passed on as decoded text.
 * Cancellation sends SIGTERM through the pidfd the token is attached to, and run sends SIGKILL
 * after a grace period. VazeBinaryLocator checks a fixed order of folders for a regular executable
 * file.
 */
#include "foundation/VazeProcessRunner.h"

#include "foundation/VazeUTF8StreamDecoder.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeBundle.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/pidfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, passed on unchanged or merged with an overlay.
extern char** environ;

namespace VevoZov {

// ---- Result and errors ----

QString VazeProcessResult::stdoutString() const {
    // Decodes the whole buffer in one call, unlike the incremental decoding run does for onOutput.
    return VazeUTF8StreamDecoder::decode(standardOutput.constData(),
                                         static_cast<std::size_t>(standardOutput.size()));
}

QString VazeProcessResult::stderrString() const {
    return VazeUTF8StreamDecoder::decode(standardError.constData(),
                                         static_cast<std::size_t>(standardError.size()));
}

VazeProcessError VazeProcessError::binaryNotFound(const QString& name) {
    return VazeProcessError(Kind::binaryNotFound, name, 0);
}

VazeProcessError VazeProcessError::nonZeroExit(std::int32_t code, const QString& standardError) {
    return VazeProcessError(Kind::nonZeroExit, standardError, code);
}

VazeProcessError VazeProcessError::cancelled() {
    return VazeProcessError(Kind::cancelled, {}, 0);
}

// For nonZeroExit the language is ignored. The trimmed standard error is shown when there is any,
// otherwise the exit code, for example "Process exited with code 2.".
QString VazeProcessError::errorDescription(VazeLanguage language) const {
    switch (kind_) {
    case Kind::binaryNotFound:
        return vazeText(QStringLiteral("Required executable '") + text_ + QStringLiteral("' was not found."),
                        QStringLiteral("Gerekli '") + text_ + QStringLiteral("' aracı bulunamadı."),
                        std::nullopt, language);
    case Kind::nonZeroExit: {
        // Machine output reads the same in every language.
        const QString trimmed = text_.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
        return QStringLiteral("Process exited with code %1.").arg(code_);
    }
    case Kind::cancelled:
        return vazeText(QStringLiteral("Operation cancelled."), QStringLiteral("İşlem iptal edildi."),
                        std::nullopt, language);
    }
    return {};
}

// ---- Cancellation ----

VazeProcessCancellation::VazeProcessCancellation() : eventFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // The eventfd is non-blocking and close-on-exec; failing to create it makes the token
    // unusable, so construction throws.
    if (eventFd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

VazeProcessCancellation::~VazeProcessCancellation() {
    ::close(eventFd_);
}

bool VazeProcessCancellation::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

// The counter is written only on the first call and never read, so the descriptor stays readable
// for every poll that follows. SIGTERM is sent on every call while a child is attached.
void VazeProcessCancellation::cancel() {
    std::lock_guard lock(mutex_);
    if (!cancelled_) {
        cancelled_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(eventFd_, &one, sizeof one);
    }
    if (pidfd_ >= 0)
        ::pidfd_send_signal(pidfd_, SIGTERM, nullptr, 0);
}

// If cancel() came before the child was attached, the child is signalled here, so no child escapes
// an earlier cancel.
void VazeProcessCancellation::attach(int pidfd) {
    std::lock_guard lock(mutex_);
    pidfd_ = pidfd;
    if (cancelled_ && pidfd_ >= 0)
        ::pidfd_send_signal(pidfd_, SIGTERM, nullptr, 0);
}

void VazeProcessCancellation::detach() {
    std::lock_guard lock(mutex_);
    pidfd_ = -1;
}

// ---- Runner ----

namespace VazeProcessRunner {
namespace {

[[noreturn]] void throwErrno(int error, const QString& what) {
    throw std::system_error(error, std::generic_category(), what.toStdString());
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

// Both ends are close-on-exec; run's spawn duplicates the write ends onto 1 and 2, and the copies
// there are inherited.
void openPipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throwErrno(errno, QStringLiteral("pipe2"));
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    // Only our end is non-blocking: the child's writes must block as usual.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    // A larger pipe means fewer wake-ups for a chatty child; the system's cap may refuse it, which is fine.
    ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
}

// Keeps the newest `tailLimit` bytes (or everything) without moving big buffers on every read.
class Collected {
public:
    // Tail mode lets the buffer grow to twice tailLimit before dropping the front back to
    // tailLimit, so each trim moves about tailLimit bytes once per tailLimit bytes appended.
    explicit Collected(bool keepAll) : keepAll_(keepAll) {
        if (!keepAll_)
            bytes_.reserve(static_cast<qsizetype>(3 * tailLimit));
    }
    void append(const char* data, std::size_t size) {
        if (keepAll_) {
            bytes_.append(data, static_cast<qsizetype>(size));
            return;
        }
        // A single chunk of at least tailLimit bytes holds the whole tail by itself, so the older
        // bytes are discarded and its last tailLimit bytes copied.
        if (size >= tailLimit) {
            bytes_.resize(static_cast<qsizetype>(tailLimit));
            std::memcpy(bytes_.data(), data + size - tailLimit, tailLimit);
            return;
        }
        bytes_.append(data, static_cast<qsizetype>(size));
        if (static_cast<std::size_t>(bytes_.size()) > 2 * tailLimit)
            bytes_.remove(0, bytes_.size() - static_cast<qsizetype>(tailLimit));
    }
    // The buffer may hold up to twice tailLimit between trims, so take cuts it to the final tail
    // before handing it out.
    QByteArray take() {
        if (!keepAll_ && static_cast<std::size_t>(bytes_.size()) > tailLimit)
            bytes_.remove(0, bytes_.size() - static_cast<qsizetype>(tailLimit));
        bytes_.squeeze();
        return std::move(bytes_);
    }

private:
    bool keepAll_;
    QByteArray bytes_;
};

struct Stream {
    Pipe pipe;
    Collected collected;
    VazeUTF8StreamDecoder decoder;
    bool open = true;
    explicit Stream(bool keepAll) : collected(keepAll) {}
};

// The child until it is reaped: if the run leaves early (an exception from onOutput), it is killed and
// reaped so nothing outlives the call.
class Child {
public:
    Child(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Runs only when run leaves before reaping, as when onOutput throws: the child is killed and
    // waited for so no zombie remains.
    ~Child() {
        if (!reaped_) {
            ::pidfd_send_signal(pidfd_.get(), SIGKILL, nullptr, 0);
            reap();
        }
    }
    int pidfd() const { return pidfd_.get(); }
    void signal(int number) const { ::pidfd_send_signal(pidfd_.get(), number, nullptr, 0); }
    // waitpid is retried when a signal interrupts it, so the status is that of the actual exit.
    int reap() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status;
    }

private:
    pid_t pid_;
    Descriptor pidfd_;
    bool reaped_ = false;
};

// In run it is declared after the Child, so it is destroyed first and the token detaches before
// the pidfd it holds is closed.
class TokenAttachment {
public:
    TokenAttachment(VazeProcessCancellation* token, int pidfd) : token_(token) {
        if (token_)
            token_->attach(pidfd);
    }
    TokenAttachment(const TokenAttachment&) = delete;
    TokenAttachment& operator=(const TokenAttachment&) = delete;
    ~TokenAttachment() { release(); }
    void release() {
        if (token_)
            token_->detach();
        token_ = nullptr;
    }

private:
    VazeProcessCancellation* token_;
};

// Pairs each posix_spawn init with its destroy, also when run throws after setting it up.
class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Inherited entries whose key the overlay names are dropped, then the overlay is appended. For
// example, an overlay {"LANG": "C"} replaces an inherited LANG with LANG=C. An entry without '='
// uses its whole text as its key.
std::vector<QByteArray> mergedEnvironment(const QMap<QString, QString>& overlay) {
    std::vector<QByteArray> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray line(*entry);
        const qsizetype equals = line.indexOf('=');
        const QString key = QString::fromLocal8Bit(equals < 0 ? line : line.left(equals));
        if (!overlay.contains(key))
            entries.push_back(line);
    }
    for (auto it = overlay.begin(); it != overlay.end(); ++it)
        entries.push_back(it.key().toLocal8Bit() + '=' + it.value().toLocal8Bit());
    return entries;
}

// The pointers point into strings, which must stay alive and unmodified while the array is used;
// the final nullptr ends it as exec expects.
std::vector<char*> pointers(std::vector<QByteArray>& strings) {
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (auto& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// A child ended by a signal reports the signal number, so one killed by SIGKILL reads as 9.
std::int32_t exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return WTERMSIG(status);
    return status;
}

} // namespace

VazeProcessResult run(const QString& executable, const QStringList& arguments, const Options& options) {
    VazeProcessCancellation* token = options.cancellation.get();
    // A token already cancelled stops the run before any pipe or process is made.
    if (token && token->isCancelled())
        throw VazeProcessError::cancelled();

    Stream out(options.captureFullStdout);
    // Standard error is always kept as a tail only; standard output is kept whole when
    // captureFullStdout asks for it.
    Stream err(false);
    openPipe(out.pipe);
    openPipe(err.pipe);

    std::vector<QByteArray> argumentStrings;
    argumentStrings.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    // The executable is encoded with the file-name encoding and the arguments as UTF-8.
    argumentStrings.push_back(QFile::encodeName(executable));
    for (const QString& argument : arguments)
        argumentStrings.push_back(argument.toUtf8());
    std::vector<char*> argv = pointers(argumentStrings);

    std::vector<QByteArray> environmentStrings;
    std::vector<char*> envp;
    // With an empty overlay envp stays empty and the child receives environ as it is.
    if (!options.environment.isEmpty()) {
        environmentStrings = mergedEnvironment(options.environment);
        envp = pointers(environmentStrings);
    }

    SpawnSetup setup;
    // A blocked or ignored SIGTERM inherited from us would make the child immune to cancel().
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&setup.attributes, &none);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &all);
    ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&setup.actions, out.pipe.write.get(), 1);
    ::posix_spawn_file_actions_adddup2(&setup.actions, err.pipe.write.get(), 2);
    QByteArray directory;
    // The working directory is changed in the child only, through a spawn file action.
    if (options.workingDirectory) {
        directory = QFile::encodeName(*options.workingDirectory);
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, directory.constData());
    }
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    pid_t pid = -1;
    // posix_spawn searches no PATH, so argv[0] must name the file itself. The child gets /dev/null
    // as input, the pipes on 1 and 2, and every descriptor from 3 up closed.
    const int spawnError = ::posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(),
                                         envp.empty() ? environ : envp.data());
    if (spawnError != 0)
        throwErrno(spawnError, QStringLiteral("Cannot start ") + executable);
    // The parent's copies of the write ends must close so that end of file arrives once the child
    // and anything it started close theirs.
    out.pipe.write.reset();
    err.pipe.write.reset();

    const int pidfd = ::pidfd_open(pid, 0);
    // Without a pidfd the child can be neither polled nor cancelled, so it is killed and reaped
    // before throwing.
    if (pidfd < 0) {
        const int error = errno;
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        throwErrno(error, QStringLiteral("pidfd_open"));
    }
    // From here on, any early exit kills and reaps the child through Child's destructor.
    Child child(pid, pidfd);
    TokenAttachment attachment(token, pidfd);

    // One 256 KiB buffer serves both streams; its bytes are copied or decoded before the next
    // read.
    std::vector<char> buffer(256 * 1024);
    // Drains a stream until the pipe is empty (EAGAIN) or at end of file; only end of file closes
    // the stream for later polls.
    const auto readAvailable = [&](Stream& stream) {
        while (stream.open) {
            const ssize_t count = ::read(stream.pipe.read.get(), buffer.data(), buffer.size());
            if (count > 0) {
                const auto size = static_cast<std::size_t>(count);
                stream.collected.append(buffer.data(), size);
                if (options.onOutput) {
                    const QString text = stream.decoder.feed(buffer.data(), size);
                    if (!text.isEmpty())
                        options.onOutput(text);
                }
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            if (count == 0)
                stream.open = false; // end of file
            return;                  // nothing more for now (EAGAIN) or an error
        }
    };

    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> killAt;
    bool killed = false;
    bool exited = false;
    while (!exited) {
        // The wake descriptor is dropped once killAt is set: the eventfd is never drained, so
        // keeping it would make every poll return at once.
        pollfd fds[4] = {
            {out.open ? out.pipe.read.get() : -1, POLLIN, 0},
            {err.open ? err.pipe.read.get() : -1, POLLIN, 0},
            {pidfd, POLLIN, 0},
            {token && !killAt ? token->wakeDescriptor() : -1, POLLIN, 0},
        };
        // Before cancellation the poll waits indefinitely. During the grace period it waits only
        // until killAt, clamped to the range 0 to terminateGraceMilliseconds, and after the kill
        // it waits indefinitely again.
        int timeout = -1;
        if (killAt && !killed) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*killAt - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, terminateGraceMilliseconds));
        }
        const int ready = ::poll(fds, 4, timeout);
        if (ready < 0 && errno != EINTR)
            throwErrno(errno, QStringLiteral("poll"));
        if (fds[0].revents)
            readAvailable(out);
        if (fds[1].revents)
            readAvailable(err);
        // The grace period starts on the first wake after cancel; cancel() has already sent
        // SIGTERM itself.
        if (fds[3].revents && !killAt)
            killAt = Clock::now() + std::chrono::milliseconds(terminateGraceMilliseconds);
        if (killAt && !killed && Clock::now() >= *killAt) {
            child.signal(SIGKILL);
            killed = true;
        }
        // Pipe data that is ready in the same round has already been read above, before the loop
        // ends.
        if (fds[2].revents)
            exited = true;
    }
    // Detaching before the reap means a late cancel() no longer signals the child once it is being
    // waited for.
    attachment.release();
    const int status = child.reap();

    // What the child wrote is in the pipes now; a grandchild may still hold them open, so take what is
    // there instead of waiting for end of file.
    readAvailable(out);
    readAvailable(err);
    if (options.onOutput) {
        for (Stream* stream : {&out, &err}) {
            const QString rest = stream->decoder.finish();
            if (!rest.isEmpty())
                options.onOutput(rest);
        }
    }
    // A cancelled token overrides the result, even when the child went on to exit normally.
    if (token && token->isCancelled())
        throw VazeProcessError::cancelled();
    return {exitCodeOf(status), out.collected.take(), err.collected.take()};
}

} // namespace VazeProcessRunner

// ---- Locator ----

namespace VazeBinaryLocator {
namespace {

// stat follows links, so a link to an executable counts. access tests execute permission for this
// process.
bool isExecutableFile(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    return ::stat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(encoded.constData(), X_OK) == 0;
}

// Avoids a doubled slash when the folder already ends with one.
QString joined(const QString& directory, const QString& name) {
    return directory.endsWith(QLatin1Char('/')) ? directory + name : directory + QLatin1Char('/') + name;
}

} // namespace

// Candidates are tried in this order: the resource folder's bin, the resource folder itself, the
// extra folders, four fixed folders, then the absolute entries of PATH. The first regular
// executable file wins, and a folder listed twice is simply checked twice.
std::optional<QString> locate(const QString& name, const QStringList& extraSearchDirectories) {
    // An empty name or one holding a slash gives nothing; only bare names are searched.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    QStringList candidates;
    if (const auto resources = VazeBundle::resourceDirectory()) {
        candidates << joined(joined(*resources, QStringLiteral("bin")), name) << joined(*resources, name);
    }
    for (const QString& directory : extraSearchDirectories)
        candidates << joined(directory, name);
    for (const char* directory : {"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin"})
        candidates << joined(QString::fromLatin1(directory), name);
    // Empty and relative pieces both mean "the current folder", which is never searched.
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& piece : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (piece.startsWith(QLatin1Char('/')))
            candidates << joined(piece, name);
    for (const QString& candidate : candidates)
        if (isExecutableFile(candidate))
            return candidate;
    return std::nullopt;
}

} // namespace VazeBinaryLocator

} // namespace VevoZov
