#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <system_error>

namespace VevoZov {

// A file's SHA-256, read in chunks so that memory stays flat, and a cheap fingerprint from its size, head and
// tail. Digests are lower-case hexadecimal. File errors are thrown as VazeFileError.
namespace VazeChecksum {

// Reads the file in chunks of `chunkSize` bytes (1 or more) and hashes all of it. Throws when the file cannot
// be opened or read, or changes size while it is read: a digest is only ever of the whole file.
QString sha256(const QString& path, std::size_t chunkSize);

// SHA-256 of the size (8 bytes, little-endian), the first `sampleBytes` bytes and, for a longer file, the
// last `sampleBytes` bytes. Reads at most two samples whatever the file's size.
QString partialFingerprint(const QString& path, std::size_t sampleBytes);

} // namespace VazeChecksum

// A file that could not be examined, opened, read or sought, with the system's error code.
class VazeFileError : public std::system_error {
public:
    VazeFileError(int error, const QString& what, const QString& path);
    const QString& path() const { return path_; }

private:
    QString path_;
};

} // namespace VevoZov
