/*
 * Drives the hash-and-HMAC tool view through its view model and checks digest rows, HMAC row
 * visibility, uppercase display, copy toasts, localized texts, screenshots and pasted line
 * endings. The fixture's hash helper sets message and secret, then waits for the view to settle,
 * so each check reads finished rows. Rows 0 to 2 hold MD5, SHA-1 and SHA-256, as the toasts show.
 * Rows 5 and 6 hold the two HMACs, which appear only together with the divider.
 */
#include "tools/HashAndHMACView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"

#include "../StudioViewTestSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassSecretField.h"
#include "widgets/GlassTextEditor.h"

#include "design/VazeButton.h"
#include "studio/ToolCatalog.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

using VedeRirurTest::click;
using VedeRirurTest::ToolViewTest;
using VevoZov::VazeLanguage;

namespace {

class HashAndHMACViewTest : public ToolViewTest<HashAndHMACView> {
protected:
    // Both inputs are set before a single wait. A failed ASSERT here returns only from this
    // helper, so the calling test is marked failed but keeps running.
    void hash(const QString& message, const QString& secret) {
        viewModel->setHashInput(message);
        viewModel->setHashHMACSecret(secret);
        ASSERT_TRUE(waitSettled());
    }
    // Reads fullText, so a digest wider than its row is compared whole rather than in its elided
    // form.
    QString value(std::size_t row) { return view->row(row)->valueView()->fullText(); }
    // The divider is the reference: both HMAC rows must share its visibility, so one return value
    // covers all three widgets.
    bool hmacShown() {
        const bool divider = control("hmacDivider")->isVisible();
        EXPECT_EQ(view->row(5)->isVisible(), divider);
        EXPECT_EQ(view->row(6)->isVisible(), divider);
        return divider;
    }
};

TEST_F(HashAndHMACViewTest, DigestsAndHMACRowsFollowMessageAndSecret) {
    struct Case {
        const char* name;
        const char* message;
        const char* secret;
        std::size_t row;
        const char* digest;
        bool hmac;
    };
    // The third case shows that a secret of a single space already turns the HMAC rows on. The row
    // index picks which digest each case compares.
    const Case cases[] = {
        {"empty message, MD5", "", "", 0, "d47674ac2c7e54972b55dccb0338e717", false},
        {"empty message, SHA-1", "", "", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709", false},
        {"a blank secret counts", "", " ", 0, "d47674ac2c7e54972b55dccb0338e717", true},
        {"RFC 4231 case 2, HMAC-SHA256", "what do ya want for nothing?", "Jefe", 5,
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843", true},
        {"RFC 4231 case 2, HMAC-SHA512", "what do ya want for nothing?", "Jefe", 6,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcae"
         "ab1a34d"
         "4a6b4b636e070a38bce737",
         true},
        {"abc, SHA-256", "abc", "", 2, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         false},
    };
    // Every case runs in both languages, to show that the language changes neither a digest nor a
    // row's visibility.
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            hash(QString::fromUtf8(c.message), QString::fromUtf8(c.secret));
            EXPECT_EQ(value(c.row), QString::fromLatin1(c.digest));
            EXPECT_EQ(hmacShown(), c.hmac);
            // Rows below firstHMACRow are the plain digests and stay visible whatever the secret
            // is.
            for (std::size_t row = 0; row < HashAndHMACView::firstHMACRow; ++row)
                EXPECT_TRUE(view->row(row)->isVisible()) << row;
        }
    }
}

TEST_F(HashAndHMACViewTest, TypedTurkishLettersHashAsUTF8) {
    hash(QString(), QString());
    GlassTextEditor* editor = view->editor()->editor();
    editor->setFocus();
    // Text is typed into the editor rather than set on the view model, so the expected SHA-256
    // also shows that typed Turkish letters reach the hasher as UTF-8.
    editor->insertPlainText(QStringLiteral("Günaydın, İstanbul! Çağrı şöyle: ğüşıöç"));
    ASSERT_TRUE(waitSettled());
    // printf 'Günaydın, İstanbul! Çağrı şöyle: ğüşıöç' | sha256sum
    EXPECT_EQ(value(2), QStringLiteral("3dbdb5515b4647128050cbb07a8164f0a89f0237f13e1105ffb8a454e5827fff"));
}

TEST_F(HashAndHMACViewTest, UppercaseChangesDisplayAndCopiesWithoutHashingAgain) {
    hash(QStringLiteral("abc"), QStringLiteral("Jefe"));
    auto computations = std::make_shared<std::atomic<int>>(0);
    // The threshold is set to zero before the hook is installed, so hashing jobs started through
    // the worker from here on are counted.
    view->setWorkerThreshold(0);
    view->hashWorker().setJobStartHook([computations] { ++*computations; });
    const QString lower = value(2);
    ASSERT_EQ(lower, lower.toLower());

    // The toggle is clicked on, off, then on again, covering both directions and a repeat. Each
    // pass checks that all rowCount rows are non-empty and wholly in the chosen case.
    for (const bool upper : {true, false, true}) {
        SCOPED_TRACE(upper);
        click(control("uppercaseToggle"));
        EXPECT_EQ(viewModel->hashUppercase(), upper);
        ASSERT_TRUE(waitSettled());
        for (std::size_t row = 0; row < HashAndHMACView::rowCount; ++row) {
            const QString shown = value(row);
            EXPECT_EQ(shown, upper ? shown.toUpper() : shown.toLower()) << row;
            EXPECT_NE(shown, QString());
        }
        // The copied SHA-256 must equal the lowercase digest saved earlier, case-converted, so
        // copying follows the display without computing a new digest.
        click(view->row(2)->copyButton());
        EXPECT_EQ(desktop.clipboard->text, upper ? lower.toUpper() : lower);
        // The HMAC-SHA512 copy must match what the row shows in the current case.
        click(view->row(6)->copyButton());
        EXPECT_EQ(desktop.clipboard->text, value(6));
    }
    // Three toggles and six copies started no job. Only changing the message below starts exactly
    // one.
    EXPECT_EQ(computations->load(), 0);
    hash(QStringLiteral("abcd"), QStringLiteral("Jefe"));
    EXPECT_EQ(computations->load(), 1) << "a new message is hashed";
}

// Each case switches the language and then copies one row. The clipboard must hold the row's full
// text, and a non-error toast must name that row's label in the current language.
TEST_F(HashAndHMACViewTest, RowCopiesToastTheirLabelInBothLanguages) {
    struct Case {
        VazeLanguage language;
        std::size_t row;
        const char* toast;
    };
    const Case cases[] = {
        {VazeLanguage::en, 0, "MD5 copied"},
        {VazeLanguage::tr, 2, "SHA-256 kopyalandı"},
        {VazeLanguage::en, 6, "HMAC-SHA512 copied"},
        {VazeLanguage::tr, 5, "HMAC-SHA256 kopyalandı"},
    };
    hash(QStringLiteral("message"), QStringLiteral("key"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        viewModel->setLanguage(c.language);
        ASSERT_TRUE(waitSettled());
        click(view->row(c.row)->copyButton());
        EXPECT_EQ(desktop.clipboard->text, value(c.row));
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(c.toast));
        EXPECT_FALSE(viewModel->toastIsError());
    }
}

// Starts in English, then checks that the placeholder, toggle and caption switch to Turkish once
// the view settles.
TEST_F(HashAndHMACViewTest, TextsAndThePlaceholderFollowTheLanguage) {
    QLineEdit* field = view->secretField()->field();
    EXPECT_EQ(field->placeholderText(), QStringLiteral("secret key"));
    EXPECT_EQ(control<QAbstractButton>("uppercaseToggle")->text(), QStringLiteral("UPPERCASE"));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("gizli anahtar"));
    EXPECT_EQ(control<QAbstractButton>("uppercaseToggle")->text(), QStringLiteral("BÜYÜK HARF"));
    EXPECT_EQ(control<QLabel>("hmacSecretCaption")->text(), QStringLiteral("HMAC Anahtarı (opsiyonel):"));
}

// docs/screenshots/hashAndHMAC-en.png and hashAndHMAC-tr.png: the sample message with the sample secret.
TEST_F(HashAndHMACViewTest, Screenshots) {
    // Each pass renders the studio on this tool in one language and saves the image under the
    // paired name.
    for (const auto& [name, language] : {std::pair{"hashAndHMAC-en", VazeLanguage(VazeLanguage::en)},
                                         std::pair{"hashAndHMAC-tr", VazeLanguage(VazeLanguage::tr)}}) {
        SCOPED_TRACE(name);
        viewModel->setLanguage(language);
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::hashAndHMAC, QString::fromLatin1(name));
        // The fixed 1240 by 780 size keeps both saved screenshots the same dimensions.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

// A Windows file or webhook body hashes as its bytes: CR LF stays CR LF from the clipboard to the digest.
TEST_F(HashAndHMACViewTest, PastedLineEndingsHashAsTheyAre) {
    hash(QString(), QString());
    // Ctrl+V reads through the studio's clipboard reader, never Qt's clipboard on the GUI thread.
    QApplication::clipboard()->setText(QStringLiteral("not this"));
    // Ctrl+A selects the editor's text so that the paste replaces it.
    QTest::keyClick(view->editor()->editor(), Qt::Key_A, Qt::ControlModifier);
    desktop.clipboard->text = QStringLiteral("line1\r\nline2\r\n");
    QTest::keyClick(view->editor()->editor(), Qt::Key_V, Qt::ControlModifier);
    // Before the studio clipboard answers, the Qt clipboard's text must not have been pasted,
    // showing that the read goes through the studio reader.
    EXPECT_NE(view->editor()->editor()->text(), QStringLiteral("not this"));
    // Delivers the pending read. After settling, the CR LF text must reach the view model
    // unchanged, and the MD5 row must reflect those bytes.
    desktop.clipboard->answerReads();
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->hashInput(), QStringLiteral("line1\r\nline2\r\n"));
    // printf 'line1\r\nline2\r\n' | md5sum
    EXPECT_EQ(value(0), QStringLiteral("c6242222cf6ccdb15a43e0e5b1a08810"));
}

} // namespace
