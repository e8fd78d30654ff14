/*
 * Tests how VazeError subclasses produce and keep their what() text. The text follows the current
 * VazeLanguage and, once built for a language, is read back through the same pointer. That text
 * stays valid across language switches, copies and moves. While the description throws, what()
 * falls back to the constructor's message. The fixture restores English after each test because
 * the language is process-wide state.
 */
#include "../KitTestSupport.h"

#include "foundation/VazeError.h"
#include "foundation/VazeStoreError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace VevoZov;

namespace {

class VazeErrorTest : public VevoZovTest::KitEnvironment {
protected:
    void TearDown() override {
        VazeLanguage::setCurrent(VazeLanguage::en);
        KitEnvironment::TearDown();
    }
};

// Fails to describe itself while `failing` is set.
class FlakyError : public VazeError {
public:
    // Holds a pointer to the caller's flag so the test can turn failure on and off after
    // construction.
    explicit FlakyError(std::atomic<bool>& failing) : VazeError("flaky error"), failing_(&failing) {}
    using VazeError::errorDescription;
    QString errorDescription(VazeLanguage language) const override {
        if (*failing_)
            throw std::runtime_error("no text");
        return language == VazeLanguage::tr ? QStringLiteral("kararsız") : QStringLiteral("flaky");
    }

private:
    std::atomic<bool>* failing_;
};

TEST_F(VazeErrorTest, TwoThreadsReadingOneErrorGetTheSameText) {
    VazeLanguage::setCurrent(VazeLanguage::tr);
    const QByteArray expected = QByteArrayLiteral("'/tmp/gone' bulunamadığı için hatırlanamıyor.");
    for (int round = 0; round < 50; ++round) {
        const VazeStoreError error(VazeStoreError::Kind::bookmarkTargetMissing, QStringLiteral("/tmp/gone"));
        const char* read[2] = {};
        // Both threads wait at the latch so their first what() calls overlap as closely as
        // possible. The 50 rounds repeat the race, each with a fresh error.
        std::latch start(2);
        auto reader = [&](int i) {
            start.arrive_and_wait();
            read[i] = error.what();
        };
        std::thread first(reader, 0);
        std::thread second(reader, 1);
        first.join();
        second.join();
        // Compares pointers, not text: both threads must get the same stored buffer.
        ASSERT_EQ(read[0], read[1]) << "round " << round;
        ASSERT_EQ(QByteArray(read[0]), expected);
    }
}

TEST_F(VazeErrorTest, ReadTextsOutliveALanguageSwitchAndCopiesShareThem) {
    VazeLanguage::setCurrent(VazeLanguage::en);
    std::optional<VazeStoreError> caught;
    const char* english = nullptr;
    try {
        const VazeStoreError thrown(VazeStoreError::Kind::keychainLocked, QString());
        english = thrown.what();
        // Throwing copies the error, and the catch copies it again into caught. The pointer check
        // below therefore shows that copies share the texts already read.
        throw thrown;
    } catch (const VazeStoreError& error) {
        caught = error;
    }
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->what(), english);
    VazeLanguage::setCurrent(VazeLanguage::tr);
    const char* turkish = caught->what();
    EXPECT_STREQ(turkish, "Anahtarlığa kaydedilemedi: oturum anahtarlığı kilitli ve masaüstü oturumu olmadan "
                          "açılamıyor.");
    // The English text read before the switch is still there, unchanged.
    EXPECT_STREQ(english, "Could not save to the keyring: the login keyring is locked, and it cannot be "
                          "unlocked without a desktop session.");
    VazeLanguage::setCurrent(VazeLanguage::en);
    EXPECT_EQ(caught->what(), english);
    // Moving an error copies it: both keep the texts.
    const VazeStoreError moved = std::move(*caught);
    EXPECT_EQ(moved.what(), english);
    EXPECT_EQ(caught->what(), english); // NOLINT(bugprone-use-after-move)
}

TEST_F(VazeErrorTest, ADescriptionThatFailsReadsTheFallbackUntilItCanBeMade) {
    VazeLanguage::setCurrent(VazeLanguage::tr);
    std::atomic<bool> failing = true;
    const FlakyError error(failing);
    // While the description throws, what() returns the message passed to VazeError.
    EXPECT_STREQ(error.what(), "flaky error");
    failing = false;
    EXPECT_STREQ(error.what(), "kararsız");
    EXPECT_EQ(error.errorDescription(), QStringLiteral("kararsız"));
    EXPECT_EQ(error.errorDescription(VazeLanguage::en), QStringLiteral("flaky"));
}

} // namespace
