// These cases need a real keyring daemon: tests/run-keychain-session.sh runs them on a private session bus,
// once per phase, and each case runs only in its own phase.
#include "../KitTestSupport.h"

#include "foundation/VazeKeychainStore.h"
#include "foundation/VazeStoreError.h"
#include "platform/VazeSecretService.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>

using namespace VevoZov;

namespace {

// Every item these tests write carries this service attribute, with the case name or a fixed name
// as the account.
const QString service = QStringLiteral("com.zivureror.keychainTest");
// The wrapper looks for this text in every file it leaves behind: no secret may be readable there.
const QString marker = QStringLiteral("VzKcSecretMarker");
// Stored in the unlocked phase; the locked phase's failed save must leave it in place.
const QString keptAccount = QStringLiteral("kept");
const QString keptSecret = marker + QStringLiteral("-kept");

// The wrapper script sets this variable to the phase it is running. When it is unset, no phase
// name matches and every case skips.
QString phase() {
    return QString::fromLocal8Bit(qgetenv("VEDERIRUR_KEYCHAIN_SESSION"));
}

// Skips rather than fails, so one binary can run once per phase and each case reports only in its
// own phase.
#define REQUIRE_PHASE(name)                                                                                  \
    do {                                                                                                     \
        if (phase() != QStringLiteral(name)) {                                                               \
            GTEST_SKIP() << "runs only in the \"" name "\" phase of tests/run-keychain-session.sh";          \
        }                                                                                                    \
    } while (false)

struct ToolResult {
    // Stays -1 with empty output when secret-tool cannot start or does not finish, so callers'
    // exit-code checks fail.
    int exitCode = -1;
    QByteArray output;
};

ToolResult secretTool(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    // Keeps stderr apart so that output holds only what the tool prints on stdout, which for
    // lookup is the secret.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral("secret-tool"), arguments);
    if (!process.waitForStarted(10000))
        return {};
    // The store command reads the secret from standard input, and closing the write channel ends
    // that input. Other commands get empty input.
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

ToolResult toolLookup(const QString& account) {
    return secretTool(
        {QStringLiteral("lookup"), QStringLiteral("service"), service, QStringLiteral("account"), account});
}

// How many items `secret-tool search --all` lists for the account.
int itemCount(const QString& account) {
    const ToolResult result =
        secretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("service"), service,
                    QStringLiteral("account"), account});
    int count = 0;
    // Counts each output line starting with "[/" as one item; no other line is counted.
    for (const QByteArray& line : result.output.split('\n'))
        count += line.startsWith("[/") ? 1 : 0;
    return count;
}

class VazeKeychainStoreTest : public VevoZovTest::KitEnvironment {};

TEST_F(VazeKeychainStoreTest, SecretsRoundTripThroughTheKeyring) {
    REQUIRE_PHASE("unlocked");
    struct Case {
        const char* name;
        QString secret;
    };
    // The NUL case checks that the secret is not cut at a zero character. The empty case checks
    // that an empty secret loads as an empty string, not as nothing.
    const Case cases[] = {
        {"ascii", marker + QStringLiteral("-plain")},
        {"non-ascii", marker + QStringLiteral("-şifre-Ğİ-秘密-🔑")},
        {"lines-and-nul", marker + QStringLiteral("-a\nb\r\n") + QChar(u'\0') + QStringLiteral("c")},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString account = QString::fromLatin1(c.name);
        VazeKeychainStore::save(c.secret, service, account);
        EXPECT_EQ(VazeKeychainStore::load(service, account), std::optional<QString>(c.secret));
        // Another client of the service reads exactly the UTF-8 bytes.
        const ToolResult looked = toolLookup(account);
        EXPECT_EQ(looked.exitCode, 0);
        // Comparing against toUtf8 shows that save writes the secret as bare UTF-8 bytes, with no
        // added newline or terminator.
        EXPECT_EQ(looked.output, c.secret.toUtf8());
    }
}

TEST_F(VazeKeychainStoreTest, SavingAgainReplacesTheOneItem) {
    REQUIRE_PHASE("unlocked");
    const QString account = QStringLiteral("twice");
    VazeKeychainStore::save(marker + QStringLiteral("-first"), service, account);
    VazeKeychainStore::save(marker + QStringLiteral("-second"), service, account);
    EXPECT_EQ(VazeKeychainStore::load(service, account), marker + QStringLiteral("-second"));
    // A single remaining item shows the second save replaced the first instead of adding another
    // item with the same attributes.
    EXPECT_EQ(itemCount(account), 1);
    EXPECT_EQ(toolLookup(account).output, (marker + QStringLiteral("-second")).toUtf8());
}

TEST_F(VazeKeychainStoreTest, ReadsWhatAnotherClientStored) {
    REQUIRE_PHASE("unlocked");
    const QString account = QStringLiteral("from-secret-tool");
    const QByteArray secret = (marker + QStringLiteral("-ünïcødé")).toUtf8();
    const ToolResult stored =
        secretTool({QStringLiteral("store"), QStringLiteral("--label=test"), QStringLiteral("service"),
                    service, QStringLiteral("account"), account},
                   secret);
    ASSERT_EQ(stored.exitCode, 0);
    EXPECT_EQ(VazeKeychainStore::load(service, account), QString::fromUtf8(secret));
}

TEST_F(VazeKeychainStoreTest, RemovingLeavesNothingAndIsSilentWhenMissing) {
    REQUIRE_PHASE("unlocked");
    const QString account = QStringLiteral("removed");
    VazeKeychainStore::save(marker + QStringLiteral("-gone"), service, account);
    VazeKeychainStore::remove(service, account);
    EXPECT_EQ(VazeKeychainStore::load(service, account), std::nullopt);
    EXPECT_EQ(itemCount(account), 0);
    // Removing an item that is already gone, or one that was never stored, must not throw.
    EXPECT_NO_THROW(VazeKeychainStore::remove(service, account));
    EXPECT_NO_THROW(VazeKeychainStore::remove(service, QStringLiteral("never-stored")));
    EXPECT_EQ(VazeKeychainStore::load(service, QStringLiteral("never-stored")), std::nullopt);
}

TEST_F(VazeKeychainStoreTest, BytesThatAreNotUtf8LoadAsNothing) {
    REQUIRE_PHASE("unlocked");
    const QByteArray cases[] = {
        QByteArray("\xff\xfe", 2), QByteArray("ok\xc3", 3), // a character cut short
        QByteArray("\xed\xa0\x80", 3),                      // a UTF-16 surrogate
        QByteArray("\xc0\xaf", 2),                          // an overlong form
    };
    int index = 0;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(index);
        const QString account = QStringLiteral("binary-%1").arg(index++);
        // Stores raw bytes through the lower-level service, bypassing save's UTF-8 encoding. The
        // test checks they come back unchanged before requiring load to reject them.
        ASSERT_EQ(VazeSecretService::store(QStringLiteral("test"), service, account, bytes), std::nullopt);
        EXPECT_EQ(VazeSecretService::lookup(service, account), bytes);
        EXPECT_EQ(VazeKeychainStore::load(service, account), std::nullopt);
    }
}

TEST_F(VazeKeychainStoreTest, StoresTheSecretKeptForTheLockedPhase) {
    REQUIRE_PHASE("unlocked");
    // The locked phase tries to overwrite this item and the reunlocked phase checks that it
    // survived, so this phase must run before both.
    VazeKeychainStore::save(keptSecret, service, keptAccount);
    EXPECT_EQ(VazeKeychainStore::load(service, keptAccount), keptSecret);
}

// Where no prompt can unlock or create the keyring, or no service answers: save fails at once with a
// clear error that holds no secret, load answers nothing and remove is silent.
TEST_F(VazeKeychainStoreTest, UnreachableKeyringFailsAtOnce) {
    struct Case {
        const char* phase;
        VazeStoreError::Kind kind;
    };
    const Case cases[] = {
        {"locked", VazeStoreError::Kind::keychainLocked},
        {"nokeyring", VazeStoreError::Kind::keychainNoDefaultCollection},
        {"nobus", VazeStoreError::Kind::keychainServiceError},
    };
    const Case* current = nullptr;
    for (const Case& c : cases)
        current = phase() == QLatin1String(c.phase) ? &c : current;
    if (current == nullptr)
        GTEST_SKIP()
            << "runs only in the locked, nokeyring and nobus phases of tests/run-keychain-session.sh";

    const QString secret = marker + QStringLiteral("-refused");
    // Timed so that a save waiting on a prompt or a bus timeout shows up in the printed duration.
    const auto started = std::chrono::steady_clock::now();
    try {
        VazeKeychainStore::save(secret, service, keptAccount);
        ADD_FAILURE() << "save succeeded";
    } catch (const VazeStoreError& error) {
        EXPECT_EQ(error.kind(), current->kind);
        const QString text = QString::fromUtf8(error.what());
        EXPECT_FALSE(text.isEmpty());
        // The error text must never contain the secret that failed to save.
        EXPECT_FALSE(text.contains(marker));
        // Only the service-error kind is required to carry the service's own message in detail.
        if (current->kind == VazeStoreError::Kind::keychainServiceError) {
            EXPECT_FALSE(error.detail().isEmpty()) << "the service's own message";
        }
    }
    // Reported for the record, not asserted: a hang would show here and in the test's time-out.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("[ measured ] save refused after %lld ms in the %s phase\n",
                static_cast<long long>(elapsed.count()), current->phase);
    // In each of these phases load gives nothing, even for the kept account stored in the unlocked
    // phase.
    EXPECT_EQ(VazeKeychainStore::load(service, keptAccount), std::nullopt);
    EXPECT_NO_THROW(VazeKeychainStore::remove(service, QStringLiteral("never-stored")));
}

TEST_F(VazeKeychainStoreTest, AFailedSaveKeptTheOlderSecret) {
    REQUIRE_PHASE("reunlocked");
    // Back in an unlocked keyring, the secret from the unlocked phase is still there and is the
    // only item. The refused save therefore neither overwrote it nor added another.
    EXPECT_EQ(VazeKeychainStore::load(service, keptAccount), keptSecret);
    EXPECT_EQ(itemCount(keptAccount), 1);
}

} // namespace
