/*
 * Exercises three secret fields: the JWT inspector's verify and sign secrets and the hash tool's
 * HMAC secret, with both views shown on one view model. The fixture builds the hash view beside
 * the inspector that the base fixture makes, waits for both to settle, and lists each field with
 * the view-model getter that should hold its text. The tests check masking and the reveal toggle,
 * that no label holds the secret, that a hidden secret is never cut, and what undo and redo the
 * context menu offers. They also check that an oversized paste is refused whole, and compare the
 * resulting HMAC with openssl's.
 */
#include "../StudioViewTestSupport.h"
#include "tools/HashAndHMACView.h"
#include "tools/JWTInspectorView.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassSecretField.h"
#include "widgets/StatusBadgePill.h"

#include "design/VazeButton.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassToolTip.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using VedeRirurTest::click;
using VedeRirurTest::ToolViewTest;

namespace {

// The JWT inspector and the hash tool side by side on one view model, for the three secret fields.
class ToolSecretFieldsTest : public ToolViewTest<JWTInspectorView> {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        // Built on the base fixture's view model, so a secret typed in either view lands in the
        // same state the other view reads.
        hashView = std::make_unique<HashAndHMACView>(*viewModel);
        hashView->resize(1000, 720);
        hashView->show();
        // SetUp asserts here so no test body runs against views that are still computing.
        ASSERT_TRUE(settledBoth());
    }
    void TearDown() override {
        // Destroys the hash view before the base teardown runs, the reverse of the order in which
        // the two were built.
        hashView.reset();
        ToolViewTest::TearDown();
    }
    bool settledBoth() {
        return QTest::qWaitFor([this] { return view->isSettled() && hashView->isSettled(); }, 10000);
    }
    // No tooltip or accessible name of either view holds the secret.
    void expectNowhereInLabels(const QString& secret) {
        // The casts give the initializer list one element type, QWidget*, so both views can be
        // walked in one loop.
        for (QWidget* root : {static_cast<QWidget*>(view.get()), static_cast<QWidget*>(hashView.get())})
            for (const QWidget* widget : root->findChildren<QWidget*>()) {
                EXPECT_FALSE(widget->toolTip().contains(secret)) << widget->objectName().toStdString();
                EXPECT_FALSE(widget->accessibleName().contains(secret)) << widget->objectName().toStdString();
                EXPECT_FALSE(widget->accessibleDescription().contains(secret))
                    << widget->objectName().toStdString();
            }
    }

    // The three secret fields, each with the view model's copy of it.
    struct SecretCase {
        const char* name;
        bool signer;
        std::function<GlassSecretField*()> field;
        std::function<QString()> stored;
    };
    // Each signer flag is the JWT mode in which that field is shown. The HMAC field does not
    // depend on the mode and uses false.
    std::vector<SecretCase> secretCases() {
        return {
            {"hmac", false, [this] { return hashView->secretField(); },
             [this] { return viewModel->hashHMACSecret(); }},
            {"verify", false, [this] { return view->verifySecretField(); },
             [this] { return viewModel->jwtVerifySecret(); }},
            {"sign", true, [this] { return view->signSecretField(); },
             [this] { return viewModel->jwtSignSecret(); }},
        };
    }

    std::unique_ptr<HashAndHMACView> hashView;
};

TEST_F(ToolSecretFieldsTest, MaskedByDefaultRevealedByTheToggleResultsUnchanged) {
    struct Case {
        const char* name;
        bool signer;
        std::function<GlassSecretField*()> field;
        std::function<QString()> stored;
        // What the secret decides, read after it was typed.
        std::function<QString()> result;
    };
    // Each case also reads the output its secret feeds, so the test can check that revealing the
    // field leaves that output unchanged.
    const Case cases[] = {
        {"verify", false, [this] { return view->verifySecretField(); },
         [this] { return viewModel->jwtVerifySecret(); },
         [this] {
             auto* pill =
                 VedeRirurTest::findControl<StatusBadgePill>(view.get(), QStringLiteral("signaturePill"));
             // A hidden pill yields an empty string, which the non-empty check after typing
             // rejects.
             return pill->isVisible() ? pill->textView()->text() : QString();
         }},
        {"sign", true, [this] { return view->signSecretField(); },
         [this] { return viewModel->jwtSignSecret(); },
         [this] {
             // The signed output is read only after generate() is called explicitly.
             view->generate();
             return viewModel->jwtSignedOutput();
         }},
        {"hmac", false, [this] { return hashView->secretField(); },
         [this] { return viewModel->hashHMACSecret(); },
         [this] { return hashView->row(5)->valueView()->fullText(); }},
    };
    const QString secret = QStringLiteral("Gizli-k3y");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switching the JWT mode first makes this case's field the visible one; the ASSERT below
        // stops the case if it is not.
        viewModel->setJwtModeIsSigner(c.signer);
        ASSERT_TRUE(settledBoth());
        GlassSecretField* field = c.field();
        ASSERT_TRUE(field->isVisible());
        EXPECT_EQ(field->field()->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(field->isRevealed());

        field->field()->setFocus();
        // Selecting all first makes the typed secret replace whatever the field held from the
        // previous case.
        field->field()->selectAll();
        QTest::keyClicks(field->field(), secret);
        EXPECT_EQ(c.stored(), secret);
        ASSERT_TRUE(settledBoth());
        // Read after settling so any computation started by the typing has finished.
        const QString masked = c.result();
        EXPECT_FALSE(masked.isEmpty());
        expectNowhereInLabels(secret);

        click(field->toggle());
        EXPECT_TRUE(field->isRevealed());
        EXPECT_EQ(field->field()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(field->toggle()->symbol(), QStringLiteral("eye.slash"));
        EXPECT_EQ(field->toggle()->accessibleName(), QStringLiteral("Hide secret"));
        ASSERT_TRUE(settledBoth());
        EXPECT_EQ(c.stored(), secret);
        // The output with the field revealed must equal the masked one: revealing changes only how
        // the secret is drawn, not what it yields.
        EXPECT_EQ(c.result(), masked);
        expectNowhereInLabels(secret);

        click(field->toggle());
        EXPECT_EQ(field->field()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(field->toggle()->accessibleName(), QStringLiteral("Show secret"));
    }
}

// A hidden secret is not cut (Ctrl+X, Shift+Delete), as it is not copied: its text, what the view model
// holds and the clipboard stay. Its menu offers Undo only where that changes the text (Qt's undo of a
// hidden text clears it, and nothing brings a removed secret back), and no Redo. Revealed, Ctrl+X cuts it to
// the clipboard and Ctrl+Z brings it back.
TEST_F(ToolSecretFieldsTest, AHiddenSecretIsNotCutAndItsMenuOffersOnlyWhatChangesIt) {
    const std::vector<SecretCase> cases = secretCases();
    const QString secret = QStringLiteral("Gizli-k3y");
    const QString held = QStringLiteral("on the clipboard before");
    for (const SecretCase& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setJwtModeIsSigner(c.signer);
        ASSERT_TRUE(settledBoth());
        GlassSecretField* field = c.field();
        QLineEdit* line = field->field();
        ASSERT_FALSE(field->isRevealed());
        // A known clipboard text, so a cut that reached the clipboard would show up as a change.
        QApplication::clipboard()->setText(held);
        line->setFocus();
        line->selectAll();
        // Backspace over the selection clears the field, so the keyClicks below type into an empty
        // field.
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, secret);
        ASSERT_EQ(c.stored(), secret);

        // Both cut shortcuts are tried on the same full selection. Each must leave the field text,
        // the stored value and the clipboard as they were.
        for (const auto& cut :
             {std::pair{Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier}}) {
            line->selectAll();
            QTest::keyClick(line, cut.first, cut.second);
            EXPECT_EQ(field->text(), secret);
            EXPECT_EQ(c.stored(), secret);
            EXPECT_EQ(QApplication::clipboard()->text(), held);
        }

        // Each menu item offered changes the text when taken; one not offered would not have.
        const auto offered = [line](const char* item) {
            // Builds the menu from the field's current actions. The unique_ptr deletes it after
            // each query, so every call sees fresh state.
            const std::unique_ptr<QMenu> menu(
                VevoZov::vazeGlassTextMenu(VevoZov::VazeTextFieldActions::of(line), line));
            // Items are looked up by object name; a missing item counts as not offered, just like
            // a disabled one.
            auto* action = menu->findChild<QAction*>(QLatin1String(item));
            return action && action->isEnabled();
        };
        line->selectAll();
        EXPECT_FALSE(offered("cutAction"));
        EXPECT_FALSE(offered("redoAction"));
        ASSERT_TRUE(offered("undoAction")) << "typed, its undo clears it";
        // Undo on the hidden typed text clears it, so the field ends up empty.
        line->undo();
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_FALSE(offered("undoAction")) << "cleared, nothing is there to take back";
        // Ctrl+Z after the clear changes nothing, matching undo no longer being offered.
        QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(field->text().isEmpty());
        QTest::keyClicks(line, secret);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        // Typing followed by select-and-erase leaves neither undo nor redo offered.
        EXPECT_FALSE(offered("undoAction")) << "erased, Qt keeps no step to bring it back";
        EXPECT_FALSE(offered("redoAction"));

        QTest::keyClicks(line, secret);
        // From here the field is revealed, where ordinary cut to the clipboard and undo apply.
        click(field->toggle());
        ASSERT_TRUE(field->isRevealed());
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_X, Qt::ControlModifier);
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_EQ(QApplication::clipboard()->text(), secret);
        QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->text(), secret);
        EXPECT_EQ(c.stored(), secret);
        // Hides the field again so the next case starts masked, as its ASSERT on isRevealed
        // requires.
        click(field->toggle());
    }
}

// HMAC-SHA256 of the message under the key, as the openssl command line computes it.
QString opensslHMAC(const QString& message, const QString& key) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-hmac"), key});
    // Returns an empty string when openssl cannot be started; the test's size check of 64 then
    // fails with its message.
    if (!openssl.waitForStarted())
        return {};
    openssl.write(message.toUtf8());
    openssl.closeWriteChannel();
    openssl.waitForFinished();
    // Takes the last space-separated field of openssl's trimmed output, which is the hex digest.
    return QString::fromLatin1(openssl.readAllStandardOutput()).trimmed().section(u' ', -1);
}

// A secret pasted into its field is kept whole, however long, up to the field's room; a longer one is not
// pasted at all and the field says so, so nothing is ever worked out from a cut secret.
TEST_F(ToolSecretFieldsTest, APastedSecretIsKeptWholeOrNotPasted) {
    // 40,000 characters: long, yet under the field's limit, so the paste must be kept whole.
    const QString fits(40'000, u'k');
    // One character past maximumLength, the smallest paste that must be refused.
    const QString tooLong(GlassSecretField::maximumLength + 1, u'q');
    const auto paste = [](GlassSecretField* field, const QString& text) {
        QApplication::clipboard()->setText(text);
        field->field()->setFocus();
        field->field()->selectAll();
        QTest::keyClick(field->field(), Qt::Key_V, Qt::ControlModifier);
    };
    const std::vector<SecretCase> cases = secretCases();
    for (const SecretCase& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setJwtModeIsSigner(c.signer);
        ASSERT_TRUE(settledBoth());
        GlassSecretField* field = c.field();
        paste(field, fits);
        // Waits rather than checking at once, so a stored value that arrives after the key event
        // is still seen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.stored() == fits; }));
        EXPECT_EQ(field->text(), fits);

        // Clears any earlier tooltip so the wait below can only be satisfied by the one this paste
        // raises.
        VevoZov::VazeGlassToolTip::hideText();
        paste(field, tooLong);
        ASSERT_TRUE(QTest::qWaitFor([] { return VevoZov::VazeGlassToolTip::shown() != nullptr; }));
        EXPECT_EQ(VevoZov::VazeGlassToolTip::shown()->text(),
                  QStringLiteral("Not pasted: this field holds at most 65536 characters."));
        EXPECT_EQ(c.stored(), fits) << "the paste is not cut into the field";
        EXPECT_EQ(field->text(), fits);
        VevoZov::VazeGlassToolTip::hideText();
    }
    // After the loop the HMAC secret still holds fits, because the oversized paste was refused; so
    // fits is the key handed to openssl.
    ASSERT_TRUE(settledBoth());
    const QString expected = opensslHMAC(viewModel->hashInput(), fits);
    // A SHA-256 digest is 64 hex characters; any other length means openssl did not produce one.
    ASSERT_EQ(expected.size(), 64) << "openssl computes the oracle";
    // Lower-cased so the comparison does not depend on the case the view prints hex in.
    EXPECT_EQ(hashView->row(5)->valueView()->fullText().toLower(), expected);
}

} // namespace
