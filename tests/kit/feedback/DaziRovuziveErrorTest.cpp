/*
 * Checks the feedback error values and the receipt type. It covers each error case's text in
 * English and Turkish, that server-supplied text comes back unchanged in any language, and that
 * the text is chosen when it is read rather than when the error is made. It also checks that
 * errors and receipts compare by case and by all their values. The tests switch the process-wide
 * language with VazeLanguage::setCurrent, so each one sets the language before reading any text.
 */
#include "feedback/DaziRovuziveError.h"
#include "feedback/DaziRovuziveReceipt.h"

#include "FeedbackTestSupport.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// Adds nothing of its own; it only places these tests under the FeedbackEnvironment fixture.
class DaziRovuziveErrorTest : public VevoZovTest::FeedbackEnvironment {};

TEST_F(DaziRovuziveErrorTest, EveryCaseReadsInBothLanguages) {
    // Each row pairs one factory call with its expected English and Turkish text. The network rows
    // show that the detail is placed inside brackets as given. An empty detail still leaves the
    // brackets, giving "()".
    const struct {
        const char* name;
        DaziRovuziveError error;
        const char* en;
        const char* tr;
    } cases[] = {
        {"too many", DaziRovuziveError::tooManyScreenshots(5), "You can attach up to 5 screenshots.",
         "En fazla 5 ekran görüntüsü ekleyebilirsiniz."},
        {"too large", DaziRovuziveError::screenshotTooLarge(5), "Each screenshot must be smaller than 5 MB.",
         "Her ekran görüntüsü en fazla 5 MB olabilir."},
        // No grouping in the numbers, whatever the language.
        {"too many, large limit", DaziRovuziveError::tooManyScreenshots(12000),
         "You can attach up to 12000 screenshots.", "En fazla 12000 ekran görüntüsü ekleyebilirsiniz."},
        {"server rejected", DaziRovuziveError::serverRejected(QStringLiteral("HTTP 502")), "HTTP 502",
         "HTTP 502"},
        {"network failure", DaziRovuziveError::networkFailure(QStringLiteral("The request timed out.")),
         "Could not reach zivureror.com (The request timed out.). You can open the feedback page in your "
         "browser instead.",
         "zivureror.com adresine ulaşılamadı (The request timed out.). Dilerseniz tarayıcıdan göndermeyi "
         "deneyebilirsiniz."},
        {"network failure, empty detail", DaziRovuziveError::networkFailure(QString()),
         "Could not reach zivureror.com (). You can open the feedback page in your browser instead.",
         "zivureror.com adresine ulaşılamadı (). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz."},
        // A packaging fault, not a network one: no loader text or path in the message.
        {"network part missing", DaziRovuziveError::networkPartMissing(QStringLiteral("VedeRirur")),
         "The network part of VedeRirur is not installed, so nothing could be sent. You can open the "
         "feedback page in your browser instead.",
         "VedeRirur uygulamasının ağ bileşeni yüklü değil, bu yüzden hiçbir şey gönderilemedi. Dilerseniz "
         "geri bildirim sayfasını tarayıcınızda açabilirsiniz."},
        {"invalid endpoint", DaziRovuziveError::invalidEndpoint(),
         "Feedback server address could not be resolved.", "Geri bildirim sunucu adresi çözümlenemedi."},
        {"invalid email", DaziRovuziveError::invalidEmail(), "Please enter a valid email address.",
         "Lütfen geçerli bir e-posta adresi girin."},
        {"message too short", DaziRovuziveError::messageTooShort(),
         "Please write a bit more detail (at least 10 characters).",
         "Lütfen en az 10 karakterlik kısa bir açıklama yazın."},
    };
    // what() is only compared while English is current, because it is expected to return the same
    // text that errorDescription() gives for the current language.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VazeLanguage::setCurrent(VazeLanguage::en);
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.en));
        EXPECT_STREQ(c.error.what(), c.en);
        VazeLanguage::setCurrent(VazeLanguage::tr);
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.tr));
    }
}

// serverRejected keeps the server's own text, so German, Japanese and Arabic all read back exactly
// the stored string.
TEST_F(DaziRovuziveErrorTest, ServerTextIsTheSameInEveryLanguage) {
    const DaziRovuziveError error =
        DaziRovuziveError::serverRejected(QStringLiteral("Rate limit: try later"));
    for (const VazeLanguage language : {VazeLanguage::de, VazeLanguage::ja, VazeLanguage::ar}) {
        VazeLanguage::setCurrent(language);
        EXPECT_EQ(error.errorDescription(), QStringLiteral("Rate limit: try later"));
    }
}

// The error is thrown and caught while English is current, then read after switching to Turkish.
// Both errorDescription() and what() follow the language at read time, so the copied error keeps
// its case rather than a finished text.
TEST_F(DaziRovuziveErrorTest, TheTextFollowsTheLanguageCurrentWhenRead) {
    VazeLanguage::setCurrent(VazeLanguage::en);
    std::optional<DaziRovuziveError> caught;
    try {
        throw DaziRovuziveError::invalidEmail();
    } catch (const DaziRovuziveError& error) {
        caught = error;
    }
    ASSERT_TRUE(caught);
    VazeLanguage::setCurrent(VazeLanguage::tr);
    EXPECT_EQ(caught->errorDescription(), QStringLiteral("Lütfen geçerli bir e-posta adresi girin."));
    EXPECT_STREQ(caught->what(), "Lütfen geçerli bir e-posta adresi girin.");
    VazeLanguage::setCurrent(VazeLanguage::en);
    EXPECT_EQ(caught->errorDescription(), QStringLiteral("Please enter a valid email address."));
}

// Equality looks at both the case and its payload. The same case with counts 5 and 6 differs, and
// two different cases with equal payloads (5 and 5, "a" and "a") still differ.
TEST_F(DaziRovuziveErrorTest, ErrorsCompareByCaseAndValues) {
    EXPECT_EQ(DaziRovuziveError::tooManyScreenshots(5), DaziRovuziveError::tooManyScreenshots(5));
    EXPECT_FALSE(DaziRovuziveError::tooManyScreenshots(5) == DaziRovuziveError::tooManyScreenshots(6));
    EXPECT_FALSE(DaziRovuziveError::tooManyScreenshots(5) == DaziRovuziveError::screenshotTooLarge(5));
    EXPECT_FALSE(DaziRovuziveError::serverRejected(QStringLiteral("a")) ==
                 DaziRovuziveError::networkFailure(QStringLiteral("a")));
}

// Receipts compare reference code, attachment count and message. Changing any one of the three,
// including emptying the message, makes them unequal.
TEST(DaziRovuziveReceipt, EqualWhenAllThreeFieldsAre) {
    const DaziRovuziveReceipt receipt{QStringLiteral("FB-1"), 2, QStringLiteral("Thanks")};
    EXPECT_EQ(receipt, (DaziRovuziveReceipt{QStringLiteral("FB-1"), 2, QStringLiteral("Thanks")}));
    EXPECT_NE(receipt, (DaziRovuziveReceipt{QStringLiteral("FB-1"), 3, QStringLiteral("Thanks")}));
    EXPECT_NE(receipt, (DaziRovuziveReceipt{QStringLiteral("FB-2"), 2, QStringLiteral("Thanks")}));
    EXPECT_NE(receipt, (DaziRovuziveReceipt{QStringLiteral("FB-1"), 2, QString()}));
}

} // namespace
