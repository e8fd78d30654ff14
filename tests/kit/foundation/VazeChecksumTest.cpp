/*
 * Checks VazeChecksum's file hashing three ways: against known SHA-256 digests, against the
 * sha256sum tool on a large pseudo-random file, and against Qt's own SHA-256 of the bytes the
 * partial fingerprint is meant to cover. Each case writes its input into the fixture's temporary
 * folder and then hashes it. Most inputs are hashed with several chunk sizes, so read boundaries
 * must not change the result. Reads that fail must throw VazeFileError carrying the errno and the
 * path, and must never return a digest.
 */
#include "TestSupport.h"

#include "foundation/VazeChecksum.h"

#include <QCryptographicHash>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

class VazeChecksumTest : public ::testing::Test {
protected:
    // Writes in binary mode so NUL bytes and any line endings reach the file unchanged. The
    // temporary ofstream is flushed and closed at the end of the statement, before the path is
    // returned and hashed.
    QString write(const std::string& name, const std::string& content) const {
        const fs::path file = folder_.path() / name;
        std::ofstream(file, std::ios::binary) << content;
        return QString::fromStdString(file.string());
    }
    // Names a file in the folder without creating it, for cases that need a path that does not
    // exist.
    QString path(const std::string& name) const {
        return QString::fromStdString((folder_.path() / name).string());
    }

    VedeRirurTest::TempDir folder_;
};

// Computes the reference digest in memory as lowercase hex, the same form the fingerprint
// comparison expects from VazeChecksum.
QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

TEST_F(VazeChecksumTest, FipsVectorsWhateverTheChunkSize) {
    const std::pair<std::string, const char*> vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmno"
         "pqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [message, digest] : vectors) {
        const QString file = write("vector", message);
        // A chunk of 1 makes every byte its own read, and 7 splits blocks at odd offsets. A chunk
        // of 1 << 20 (1048576) reads every input but the million-byte one in a single call. The
        // empty message also checks a file with no bytes.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            EXPECT_EQ(VazeChecksum::sha256(file, chunk), digest)
                << message.size() << " bytes, chunk " << chunk;
        }
    }
}

TEST_F(VazeChecksumTest, FiftyMegabytesMatchSha256sum) {
    std::string content(50'000'000, '\0');
    // The fixed seed gives the same 50 MB content on every run. The loop fills whole 8-byte words,
    // and 50,000,000 is a multiple of 8, so no tail byte is left zero.
    std::mt19937_64 random(2026);
    for (std::size_t i = 0; i + 8 <= content.size(); i += 8) {
        const std::uint64_t value = random();
        std::memcpy(content.data() + i, &value, 8);
    }
    const QString file = write("fifty", content);
    // Releases the 50 MB buffer once it is on disk, before the external tool and the two hashes
    // run.
    content = {};
    QProcess sha256sum;
    sha256sum.start("sha256sum", {file});
    // Waits up to two minutes. If the tool is missing or fails, the test is skipped rather than
    // failed.
    if (!sha256sum.waitForFinished(120'000) || sha256sum.exitCode() != 0)
        GTEST_SKIP() << "sha256sum did not run";
    // sha256sum prints the 64 hex characters before the file name, so only those are kept.
    const QString expected = QString::fromLatin1(sha256sum.readAllStandardOutput().left(64));
    EXPECT_EQ(VazeChecksum::sha256(file, 1 << 20), expected);
    // 4093 divides no power-of-two block size, so chunk boundaries fall in the middle of blocks.
    EXPECT_EQ(VazeChecksum::sha256(file, 4093), expected);
}

TEST_F(VazeChecksumTest, UnreadableFilesThrowNeverAPartialDigest) {
    // Passes only if sha256 throws VazeFileError with the expected errno and the same path. Any
    // returned digest, even a partial one, counts as a failure.
    auto expectError = [](const QString& file, int code) {
        try {
            const QString digest = VazeChecksum::sha256(file, 4096);
            ADD_FAILURE() << "digest " << digest.toStdString() << " for " << file.toStdString();
        } catch (const VazeFileError& error) {
            EXPECT_EQ(error.code().value(), code) << error.what();
            EXPECT_EQ(error.path(), file);
        }
    };
    expectError(path("missing"), ENOENT);
    // A folder opens but cannot be read: the read failure is thrown.
    expectError(QString::fromStdString(fs::temp_directory_path().string()), EISDIR);
    // A file that vanishes before it is hashed.
    const QString gone = write("gone", "data");
    fs::remove(gone.toStdString());
    expectError(gone, ENOENT);
    if (::geteuid() != 0) {
        const QString locked = write("locked", "secret");
        // Removing every permission makes opening fail with EACCES for ordinary users; root is not
        // held back by this, hence the euid check.
        fs::permissions(locked.toStdString(), fs::perms::none);
        expectError(locked, EACCES);
    }
    EXPECT_THROW(VazeChecksum::partialFingerprint(path("missing"), 16), VazeFileError);
    EXPECT_THROW(
        VazeChecksum::partialFingerprint(QString::fromStdString(fs::temp_directory_path().string()), 16),
        VazeFileError);
}

TEST_F(VazeChecksumTest, PartialFingerprint) {
    // Encodes the size as 8 bytes, least significant first: a size of 40 gives 0x28 followed by
    // seven zero bytes.
    auto sizePrefix = [](std::int64_t size) {
        QByteArray bytes(8, '\0');
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<char>(static_cast<std::uint64_t>(size) >> (8 * i));
        return bytes;
    };
    constexpr std::size_t sample = 16;
    struct Case {
        const char* name;
        QByteArray content;
        QByteArray hashed; // what the fingerprint hashes after the size
    };
    const QByteArray twelve = "hello world!";
    const QByteArray twenty = "0123456789abcdefghij";
    const QByteArray forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    // With a 16-byte sample, 12 bytes are hashed whole. 20 bytes give the first 16 and the last
    // 16, so bytes 4..15 appear twice. 40 bytes give bytes 0..15 and 24..39, leaving 16..23
    // unread.
    const Case cases[] = {
        {"empty", "", ""},
        {"shorter than a sample: whole content, no tail", twelve, twelve},
        {"exactly a sample", twenty.left(16), twenty.left(16)},
        {"between one and two samples: the overlap twice", twenty, twenty.left(16) + twenty.right(16)},
        {"longer than two samples: head and tail", forty, forty.left(16) + forty.right(16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write("sample", c.content.toStdString());
        EXPECT_EQ(VazeChecksum::partialFingerprint(file, sample),
                  sha256Of(sizePrefix(c.content.size()) + c.hashed));
    }
    // A changed middle byte of a long file leaves the fingerprint; the full digest sees it.
    QByteArray changed = forty;
    // Index 20 lies between the head (0..15) and the tail (24..39), so only the full digest covers
    // it.
    changed[20] = '#';
    const QString a = write("a", forty.toStdString());
    const QString b = write("b", changed.toStdString());
    EXPECT_EQ(VazeChecksum::partialFingerprint(a, sample), VazeChecksum::partialFingerprint(b, sample));
    EXPECT_NE(VazeChecksum::sha256(a, 7), VazeChecksum::sha256(b, 7));
    // With the size prefix and only head and tail sampled, the fingerprint is a different hash
    // from the full digest of the same file.
    EXPECT_NE(VazeChecksum::partialFingerprint(a, sample), VazeChecksum::sha256(a, 7));
}

} // namespace
