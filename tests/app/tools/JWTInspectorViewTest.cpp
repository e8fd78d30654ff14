/*
 * Drives the JWT inspector page through a generic tool-view fixture. Tests set the token, verify
 * secret, mode or sign payload on the view model, wait for the view to settle, and then read the
 * status pills, stat pills, code outputs and toasts. Signed tokens come from a fixture file that
 * is read once into a name-to-token table, so each case names its token instead of embedding it.
 * The fake desktop's clock and call log let the expiry verdict be judged at chosen instants and
 * let a test count clock reads. Later tests cover signer mode, copies and pastes, the latest-only
 * inspect worker and screenshots.
 */
#include "tools/JWTInspectorView.h"
#include "widgets/GlassCodeEditor.h"

#include "../StudioViewTestSupport.h"
#include "ToolWorkerLatch.h"
#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassSecretField.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"
#include "widgets/StatPill.h"
#include "widgets/StatusBadgePill.h"

#include "TestSupport.h"
#include "crypto/EncodeAndCryptoEngine.h"
#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using VedeRirurTest::click;
using VedeRirurTest::ToolViewTest;
using VevoZov::VazeLanguage;

namespace {

// The fixture tokens, signed once by an independent implementation (fixtures/make-jwt-tokens.py).
const std::map<std::string, QString>& tokens() {
    // Parses the fixture on first use only, as whitespace-separated pairs of name and token; a
    // later duplicate name overwrites an earlier one.
    static const std::map<std::string, QString> table = [] {
        std::map<std::string, QString> read;
        std::istringstream lines(
            VedeRirurTest::readFile(VedeRirurTest::sourceDir() / "tests/app/tools/fixtures/jwt-tokens.txt"));
        std::string name;
        std::string token;
        while (lines >> name >> token)
            read[name] = QString::fromStdString(token);
        return read;
    }();
    return table;
}

// at() throws std::out_of_range for a name missing from the fixture, which fails the test at once.
QString token(const std::string& name) {
    return tokens().at(name);
}

// The fixture's claims: iat and nbf, and exp 3h 20m later.
constexpr double issuedAt = 1765500000;
// 12000 seconds is 200 minutes, that is 3h 20m; the expiry cases place the fake clock relative to
// this value.
constexpr double expiresAt = issuedAt + 12000;

class JWTInspectorViewTest : public ToolViewTest<JWTInspectorView> {
protected:
    // The secret is set before the token, and a single wait then covers both refreshes.
    void inspect(const QString& token, const QString& secret) {
        viewModel->setJwtVerifySecret(secret);
        viewModel->setJwtTokenInput(token);
        ASSERT_TRUE(waitSettled());
    }
    StatusBadgePill* failurePill() { return control<StatusBadgePill>("jwtFailurePill"); }
    StatusBadgePill* signaturePill() { return control<StatusBadgePill>("signaturePill"); }
    StatusBadgePill* expiryPill() { return control<StatusBadgePill>("expiryPill"); }
    QString pillText(StatusBadgePill* pill) { return pill->textView()->text(); }
    QString statValue(const char* name) { return control<StatPill>(name)->valueView()->text(); }
    // isVisible() is true only when every ancestor is shown too, so these checks also cover the
    // enclosing sections.
    bool shows(const char* name) { return control(name)->isVisible(); }
};

TEST_F(JWTInspectorViewTest, SignatureVerdictAndAlgorithmByTokenAndSecretInBothLanguages) {
    enum Verdict {
        none,
        verified,
        invalid
    };
    struct Case {
        const char* token;
        const char* secret;
        Verdict verdict;
        const char* algorithm;
    };
    // A verdict needs an HMAC algorithm and a non-empty secret. Without a secret no pill shows,
    // and RS256 never gets a verdict whatever the secret. Algorithm none with a secret is invalid,
    // and a header without alg shows a dash.
    const Case cases[] = {
        {"hs256", "", none, "HS256"},
        {"hs256", "s3cret", verified, "HS256"},
        {"hs256", "wrong", invalid, "HS256"},
        {"hs256", "s3cret ", invalid, "HS256"}, // the secret as typed, blanks included
        {"hs384", "s3cret", verified, "HS384"},
        {"hs512", "s3cret", verified, "HS512"},
        {"hs512", "s3cre", invalid, "HS512"},
        {"none", "", none, "none"},
        {"none", "s3cret", invalid, "none"},
        {"rs256", "s3cret", none, "RS256"},
        {"rs256", "anything", none, "RS256"},
        {"noAlg", "s3cret", none, "—"},
    };
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.token) + " / \"" + c.secret + "\" in " +
                         language.rawValue().toStdString());
            inspect(token(c.token), QString::fromUtf8(c.secret));
            EXPECT_FALSE(failurePill()->isVisible());
            EXPECT_TRUE(shows("jwtResults"));
            EXPECT_EQ(statValue("algorithmPill"), QString::fromUtf8(c.algorithm));
            EXPECT_EQ(signaturePill()->isVisible(), c.verdict != none);
            // With no verdict the pill is hidden, and its text is not checked.
            if (c.verdict == none)
                continue;
            const bool en = language == VazeLanguage::en;
            EXPECT_EQ(signaturePill()->isSuccess(), c.verdict == verified);
            EXPECT_EQ(pillText(signaturePill()),
                      c.verdict == verified
                          ? (en ? QStringLiteral("Signature Verified") : QStringLiteral("İmza Doğrulandı"))
                          : (en ? QStringLiteral("Invalid Signature") : QStringLiteral("Geçersiz İmza")));
        }
    }
}

TEST_F(JWTInspectorViewTest, TheClaimsCardShowsOnlyThePresentClaims) {
    struct Case {
        const char* token;
        bool iat;
        bool nbf;
        bool exp;
    };
    const Case cases[] = {
        {"hs256", true, true, true},
        {"onlyExp", false, false, true},
        {"noClaims", false, false, false},
    };
    // The card shows when at least one of the three claims is present, and each pill shows only
    // for its own claim.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        inspect(token(c.token), QString());
        EXPECT_EQ(shows("jwtClaimsCard"), c.iat || c.nbf || c.exp);
        EXPECT_EQ(shows("iatClaimPill"), c.iat);
        EXPECT_EQ(shows("nbfClaimPill"), c.nbf);
        EXPECT_EQ(shows("expClaimPill"), c.exp);
    }
    // Local date-times (the tests run in UTC).
    inspect(token("hs256"), QString());
    EXPECT_EQ(statValue("iatClaimPill"), QStringLiteral("2025-12-12 00:40:00 UTC"));
    EXPECT_EQ(statValue("expClaimPill"), QStringLiteral("2025-12-12 04:00:00 UTC"));
    EXPECT_TRUE(view->payloadOutput()->content().contains(QStringLiteral("\"name\": \"Deniz\"")));
    EXPECT_EQ(view->headerOutput()->content(),
              QStringLiteral("{\n  \"alg\": \"HS256\",\n  \"typ\": \"JWT\"\n}"));

    // A date no calendar reaches stays its number of seconds.
    inspect(QString::fromStdString(VedeRirurCore::EncodeAndCryptoEngine::signHS256JWT(
                R"({"alg":"HS256"})", R"({"exp":1e300})", "s3cret")),
            QString());
    EXPECT_EQ(statValue("expClaimPill"), QStringLiteral("1e+300"));
}

// The fake clock's seconds drive the verdict. At expiresAt - 12000 the token has exactly 3h 20m
// left; at expiresAt + 45 it expired 45 seconds earlier.
TEST_F(JWTInspectorViewTest, ExpiryVerdictIsJudgedByTheStudioClockInBothLanguages) {
    struct Case {
        double now;
        bool expired;
        const char* en;
        const char* tr;
    };
    const Case cases[] = {
        {expiresAt - 12000, false, "Valid · expires in 3h 20m", "Geçerli · 3h 20m içinde sona erer"},
        {expiresAt + 45, true, "Expired 45s ago", "45s önce süresi doldu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        // Clearing the token and waiting makes setting the same onlyExp token again a real change,
        // so it is decoded against the new clock value.
        viewModel->setJwtTokenInput(QString());
        ASSERT_TRUE(waitSettled());
        desktop.clock->seconds = c.now;
        inspect(token("onlyExp"), QString());
        EXPECT_EQ(pillText(expiryPill()), QString::fromUtf8(c.en));
        EXPECT_EQ(expiryPill()->isSuccess(), !c.expired);
        // Counts the clock.now entries in the call log before the language switch; the count must
        // not grow afterwards.
        const std::size_t clockReads =
            std::count(desktop.log->calls.begin(), desktop.log->calls.end(), "clock.now");
        viewModel->setLanguage(VazeLanguage::tr);
        ASSERT_TRUE(waitSettled());
        EXPECT_EQ(pillText(expiryPill()), QString::fromUtf8(c.tr));
        EXPECT_EQ(std::count(desktop.log->calls.begin(), desktop.log->calls.end(), "clock.now"), clockReads)
            << "a language change relabels without decoding again";
        viewModel->setLanguage(VazeLanguage::en);
    }
    // A token without an exp claim still gets a success-styled pill.
    inspect(token("noClaims"), QString());
    EXPECT_EQ(pillText(expiryPill()), QStringLiteral("No exp claim"));
    EXPECT_TRUE(expiryPill()->isSuccess());
}

TEST_F(JWTInspectorViewTest, BearerPrefixAndLineBreaksAroundAreDecoded) {
    // The Bearer prefix is matched in any letter case, and the newlines and spaces around the
    // token are ignored, so verification still succeeds.
    for (const char* prefix : {"Bearer ", "bearer ", "BEARER ", "bEaReR "}) {
        SCOPED_TRACE(prefix);
        inspect(QStringLiteral("\n  ") + QString::fromLatin1(prefix) + token("hs256") +
                    QStringLiteral(" \r\n"),
                QStringLiteral("s3cret"));
        EXPECT_FALSE(failurePill()->isVisible());
        EXPECT_EQ(statValue("algorithmPill"), QStringLiteral("HS256"));
        EXPECT_TRUE(signaturePill()->isSuccess());
    }
}

TEST_F(JWTInspectorViewTest, AMalformedTokenShowsOneFailurePillAndTheEditorStaysUsable) {
    // Empty input gives the same three-segment error as abc. Only the failure pill shows, while
    // the editor and the mode row stay visible.
    for (const char* bad : {"abc", ""}) {
        SCOPED_TRACE(bad);
        inspect(QString::fromLatin1(bad), QStringLiteral("s3cret"));
        EXPECT_TRUE(failurePill()->isVisible());
        EXPECT_FALSE(failurePill()->isSuccess());
        EXPECT_EQ(
            pillText(failurePill()),
            QStringLiteral("JWT Error: JWT must have 3 dot-separated segments (header.payload.signature)."));
        EXPECT_FALSE(shows("jwtResults"));
        EXPECT_TRUE(shows("jwtTokenEditor"));
        EXPECT_TRUE(shows("jwtModeRow"));
    }
    // Typing a good token through the editor afterwards must clear the failure and verify it with
    // the secret that is still set.
    GlassTextEditor* editor = view->tokenEditor()->editor();
    editor->setFocus();
    VedeRirurTest::type(editor, token("hs256"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->jwtTokenInput(), token("hs256"));
    EXPECT_FALSE(failurePill()->isVisible());
    EXPECT_TRUE(signaturePill()->isSuccess());
}

TEST_F(JWTInspectorViewTest, TheModeSwitchShowsOneSectionAndTheVerifySecretOnlyInTheInspector) {
    // Segment 0 is the inspector and segment 1 the signer. Only one section is visible at a time,
    // and the verify-secret row belongs to the inspector.
    auto* picker = control<GlassSegmentedPicker>("jwtModePicker");
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_TRUE(shows("verifySecretRow"));
    EXPECT_TRUE(shows("jwtInspectorSection"));
    EXPECT_FALSE(shows("jwtSignerSection"));

    click(picker->segment(1));
    EXPECT_TRUE(viewModel->jwtModeIsSigner());
    ASSERT_TRUE(waitSettled());
    EXPECT_FALSE(shows("verifySecretRow"));
    EXPECT_FALSE(shows("jwtInspectorSection"));
    EXPECT_TRUE(shows("jwtSignerSection"));
    EXPECT_EQ(picker->currentIndex(), 1);

    click(picker->segment(0));
    EXPECT_FALSE(viewModel->jwtModeIsSigner());
    ASSERT_TRUE(waitSettled());
    EXPECT_TRUE(shows("verifySecretRow"));
    EXPECT_TRUE(shows("jwtInspectorSection"));
    EXPECT_FALSE(shows("jwtSignerSection"));
}

TEST_F(JWTInspectorViewTest, GenerateSignsAndTheInspectorVerifiesTheNewToken) {
    // Starts from an RS256 token and another secret, so a verified pill afterwards can only come
    // from the newly signed token.
    inspect(token("rs256"), QStringLiteral("other"));
    viewModel->setJwtModeIsSigner(true);
    viewModel->setJwtSignPayload(QStringLiteral("{\"sub\": \"signed-here\", \"exp\": 1765512000}"));
    ASSERT_TRUE(waitSettled());
    click(control("generateJWTButton"));
    ASSERT_TRUE(waitSettled());
    const QString signedToken = viewModel->jwtSignedOutput();
    // Two dots mean the three segments of header, payload and signature.
    EXPECT_EQ(signedToken.count(u'.'), 2);
    EXPECT_EQ(view->signedOutput()->content(), signedToken);
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Signed HS256 JWT token"));
    EXPECT_FALSE(viewModel->toastIsError());

    click(control<GlassSegmentedPicker>("jwtModePicker")->segment(0));
    ASSERT_TRUE(waitSettled());
    // Back in the inspector, the editor and the verify secret come from the signer, which is why
    // the signature verifies.
    EXPECT_EQ(view->tokenEditor()->editor()->text(), signedToken);
    EXPECT_EQ(view->verifySecretField()->text(), viewModel->jwtSignSecret());
    EXPECT_TRUE(signaturePill()->isVisible());
    EXPECT_EQ(pillText(signaturePill()), QStringLiteral("Signature Verified"));
    EXPECT_TRUE(view->payloadOutput()->content().contains(QStringLiteral("signed-here")));
}

TEST_F(JWTInspectorViewTest, TheSignedTokenShowsWholeBrokenAnywhere) {
    viewModel->setJwtModeIsSigner(true);
    // A 300-character subject makes the token longer than 400 characters. The viewer must wrap it
    // at its width, so that neither scroll bar has any range.
    viewModel->setJwtSignPayload(QStringLiteral("{\"sub\": \"%1\"}").arg(QString(300, u'x')));
    ASSERT_TRUE(waitSettled());
    click(control("generateJWTButton"));
    ASSERT_TRUE(waitSettled());
    // One more event turn lets the viewer lay out the new text before its scroll ranges are read.
    QCoreApplication::processEvents();
    GlassTextViewer* shown = view->signedOutput()->view();
    ASSERT_GT(viewModel->jwtSignedOutput().size(), 400);
    EXPECT_TRUE(shown->wrapsAtWidth());
    EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
    EXPECT_EQ(shown->verticalScrollBar()->maximum(), 0) << "every row of the token in view";
}

TEST_F(JWTInspectorViewTest, AnEmptySigningSecretToastsTheErrorAndKeepsTheOldToken) {
    const QString before = viewModel->jwtSignedOutput();
    const QString input = viewModel->jwtTokenInput();
    // The seeded state already holds a signed token, which must survive the failed generation
    // below.
    ASSERT_FALSE(before.isEmpty());
    viewModel->setJwtModeIsSigner(true);
    ASSERT_TRUE(waitSettled());
    QLineEdit* field = view->signSecretField()->field();
    field->setFocus();
    field->selectAll();
    // Select-all followed by Backspace clears the field the way a user would, and the view model
    // must end up with an empty secret.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(viewModel->jwtSignSecret(), QString());
    click(control("generateJWTButton"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(viewModel->toastMessage(),
              QStringLiteral("JWT Error: Secret key cannot be empty for HS256 signing."));
    EXPECT_TRUE(viewModel->toastIsError());
    EXPECT_EQ(viewModel->jwtSignedOutput(), before);
    EXPECT_EQ(view->signedOutput()->content(), before);
    EXPECT_EQ(viewModel->jwtTokenInput(), input);
}

TEST_F(JWTInspectorViewTest, PasteTokenTakesTheClipboardTextUnchangedOrNothing) {
    const QString before = viewModel->jwtTokenInput();
    desktop.clipboard->text.reset();
    click(control("pasteTokenButton"));
    desktop.clipboard->answerReads();
    EXPECT_EQ(viewModel->jwtTokenInput(), before);
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);

    const QString pasted = QStringLiteral("  Bearer ") + token("hs384") + QStringLiteral("\n");
    desktop.clipboard->text = pasted;
    click(control("pasteTokenButton"));
    desktop.clipboard->answerReads();
    // The text is stored exactly as pasted, leading spaces, Bearer prefix and trailing newline
    // included; decoding still reads HS384 because the inspector accepts those around the token.
    EXPECT_EQ(viewModel->jwtTokenInput(), pasted);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(statValue("algorithmPill"), QStringLiteral("HS384"));
}

TEST_F(JWTInspectorViewTest, CopiesAndTheirToasts) {
    struct Case {
        VazeLanguage language;
        const char* jwtToast;
        const char* panelToast;
    };
    // Header and payload copies use the panel toast, and the signed-token copy uses its own JWT
    // toast, in each language.
    const Case cases[] = {{VazeLanguage::en, "JWT copied", "Copied to clipboard"},
                          {VazeLanguage::tr, "JWT kopyalandı", "Panoya kopyalandı"}};
    inspect(token("hs256"), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jwtToast);
        viewModel->setLanguage(c.language);
        viewModel->setJwtModeIsSigner(false);
        ASSERT_TRUE(waitSettled());
        click(view->headerOutput()->copyButton());
        EXPECT_EQ(desktop.clipboard->text, view->headerOutput()->content());
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(c.panelToast));
        click(view->payloadOutput()->copyButton());
        EXPECT_EQ(desktop.clipboard->text, view->payloadOutput()->content());

        viewModel->setJwtModeIsSigner(true);
        ASSERT_TRUE(waitSettled());
        click(view->signedOutput()->copyButton());
        EXPECT_EQ(desktop.clipboard->text, viewModel->jwtSignedOutput());
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(c.jwtToast));
    }
    // Empty, it leaves the clipboard as it is and says there was nothing to copy.
    viewModel->setLanguage(VazeLanguage::en);
    viewModel->setJwtSignedOutput(QString());
    ASSERT_TRUE(waitSettled());
    desktop.clipboard->text = QStringLiteral("before");
    click(view->signedOutput()->copyButton());
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("before"));
    EXPECT_EQ(viewModel->toastMessage(), QStringLiteral("Nothing to copy"));
    EXPECT_TRUE(viewModel->toastIsError());
}

TEST_F(JWTInspectorViewTest, AnEditWhileDecodingShowsOnlyTheNewerResult) {
    // The same latest-only check as on the JSON page, here for the inspect worker. The held
    // onlyExp decode is superseded by noClaims, so exactly one payload is shown and the claims
    // card stays hidden.
    view->setWorkerThreshold(0);
    std::vector<QString> shownPayloads;
    QObject::connect(view->payloadOutput(), &GlassCodeOutput::contentShown, view.get(),
                     [&] { shownPayloads.push_back(view->payloadOutput()->content()); });
    ToolWorkerLatch latch(view->inspectWorker());
    viewModel->setJwtTokenInput(token("onlyExp"));
    QCoreApplication::processEvents(); // the refresh hands it to the worker
    ASSERT_TRUE(latch.waitUntilHeld());
    viewModel->setJwtTokenInput(token("noClaims"));
    QCoreApplication::processEvents();
    latch.release();
    ASSERT_TRUE(waitSettled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->inspectWorker().isRunning(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(shownPayloads.size(), 1u);
    // The noClaims payload still carries the name field, which is how the shown payload is
    // identified.
    EXPECT_TRUE(shownPayloads[0].contains(QStringLiteral("Deniz")));
    EXPECT_FALSE(shows("jwtClaimsCard"));
}

// docs/screenshots/jwtInspector-en.png, jwtInspector-tr.png (the seeded token, verified, its claims) and
// jwtInspector-signer-en.png (and @2x): the studio window at its default size.
TEST_F(JWTInspectorViewTest, Screenshots) {
    struct Shot {
        const char* name;
        VazeLanguage language;
        bool signer;
    };
    const Shot shots[] = {{"jwtInspector-en", VazeLanguage::en, false},
                          {"jwtInspector-tr", VazeLanguage::tr, false},
                          {"jwtInspector-signer-en", VazeLanguage::en, true}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setJwtModeIsSigner(shot.signer);
        // The signer at scale 2 too: its token wraps.
        const QImage image =
            shot.signer
                ? VedeRirurTest::saveStudioScreenshots(
                      *viewModel, VedeRirurCore::ToolIdentifier::jwtInspector, QString::fromLatin1(shot.name))
                : VedeRirurTest::saveStudioScreenshot(*viewModel, VedeRirurCore::ToolIdentifier::jwtInspector,
                                                      QString::fromLatin1(shot.name));
        // For both functions the returned image is the 1x one, at the default window size.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

} // namespace
