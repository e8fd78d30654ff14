#include "foundation/VazeChecksum.h"

#include <QFile>

#include <openssl/evp.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VevoZov {

VazeFileError::VazeFileError(int error, const QString& what, const QString& path)
    : std::system_error(error, std::generic_category(), (what + " \"" + path + "\"").toStdString()),
      path_(path) {}

namespace VazeChecksum {

namespace {

// Closes on every exit; an error while closing is ignored.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(path) {
        do
            fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            throw VazeFileError(errno, QStringLiteral("cannot open"), path);
    }
    ~ReadOnlyFile() { ::close(fd_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    struct stat status() const {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            throw VazeFileError(errno, QStringLiteral("cannot examine"), path_);
        return info;
    }

    // Up to `size` bytes from `offset` (or from the current position when offset is negative); fewer only
    // at the end of the file.
    std::size_t read(unsigned char* buffer, std::size_t size, off_t offset = -1) {
        std::size_t total = 0;
        while (total < size) {
            const ssize_t n =
                offset < 0 ? ::read(fd_, buffer + total, size - total)
                           : ::pread(fd_, buffer + total, size - total, offset + static_cast<off_t>(total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw VazeFileError(errno, QStringLiteral("cannot read"), path_);
            if (n == 0)
                break;
            total += static_cast<std::size_t>(n);
        }
        return total;
    }

private:
    QString path_;
    int fd_ = -1;
};

class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
            throw std::bad_alloc();
    }
    void update(const void* data, std::size_t size) {
        if (size > 0 && EVP_DigestUpdate(context_.get(), data, size) != 1)
            throw std::bad_alloc();
    }
    QString hexDigest() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1)
            throw std::bad_alloc();
        static constexpr char hex[] = "0123456789abcdef";
        QString text(static_cast<qsizetype>(length) * 2, Qt::Uninitialized);
        QChar* out = text.data();
        for (unsigned int i = 0; i < length; ++i) {
            *out++ = QLatin1Char(hex[digest[i] >> 4]);
            *out++ = QLatin1Char(hex[digest[i] & 0xF]);
        }
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

// One reusable buffer per thread: fresh memory for every call would cost page faults on each chunk size.
std::vector<unsigned char>& chunkBuffer(std::size_t size) {
    thread_local std::vector<unsigned char> buffer;
    if (buffer.size() < size)
        buffer.resize(size);
    // A large one-off chunk must not stay with the thread.
    else if (buffer.size() > (std::size_t{8} << 20) && size <= (std::size_t{8} << 20))
        std::vector<unsigned char>(size).swap(buffer);
    return buffer;
}

} // namespace

QString sha256(const QString& path, std::size_t chunkSize) {
    if (chunkSize == 0)
        chunkSize = 1;
    ReadOnlyFile file(path);
    const struct stat before = file.status();
    std::vector<unsigned char>& buffer = chunkBuffer(chunkSize);
    Sha256 hash;
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t n = file.read(buffer.data(), chunkSize);
        if (n == 0)
            break;
        hash.update(buffer.data(), n);
        total += n;
    }
    // A regular file that was cut short or grew while it was read would give the digest of a mix: fail
    // instead. Files that report no size (such as those under /proc) are hashed as read.
    if (S_ISREG(before.st_mode)) {
        const struct stat after = file.status();
        if (after.st_size != before.st_size ||
            (before.st_size != 0 && total != std::uint64_t(before.st_size)))
            throw VazeFileError(ESTALE, QStringLiteral("the file changed while it was read:"), path);
    }
    return hash.hexDigest();
}

QString partialFingerprint(const QString& path, std::size_t sampleBytes) {
    struct stat attributes {};
    if (::stat(QFile::encodeName(path).constData(), &attributes) != 0)
        throw VazeFileError(errno, QStringLiteral("cannot examine"), path);
    const std::int64_t size = attributes.st_size;
    ReadOnlyFile file(path);
    std::vector<unsigned char>& buffer = chunkBuffer(sampleBytes);
    Sha256 hash;
    unsigned char sizeBytes[8];
    for (int i = 0; i < 8; ++i)
        sizeBytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (8 * i));
    hash.update(sizeBytes, sizeof sizeBytes);
    hash.update(buffer.data(), file.read(buffer.data(), sampleBytes));
    if (size > 0 && static_cast<std::uint64_t>(size) > sampleBytes)
        hash.update(buffer.data(),
                    file.read(buffer.data(), sampleBytes, static_cast<off_t>(size - sampleBytes)));
    return hash.hexDigest();
}

} // namespace VazeChecksum
} // namespace VevoZov
