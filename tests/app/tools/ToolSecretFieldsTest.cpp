#include "../StudioViewTestSupport.h"
#include "tools/HashAndHMACView.h"
#include "tools/JWTInspectorView.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassSecretField.h"
#include "widgets/StatusBadgePill.h"

#include "design/VazeButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using VedeRirurTest::click;
using VedeRirurTest::ToolViewTest;

namespace {

// The JWT inspector and the hash tool side by side on one view model, for the three secret fields.
class ToolSecretFieldsTest : public ToolViewTest<JWTInspectorView> {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        hashView = std::make_unique<HashAndHMACView>(*viewModel);
        hashView->resize(1000, 720);
        hashView->show();
        ASSERT_TRUE(settledBoth());
    }
    void TearDown() override {
        hashView.reset();
        ToolViewTest::TearDown();
    }
    bool settledBoth() {
        return QTest::qWaitFor([this] { return view->isSettled() && hashView->isSettled(); }, 10000);
    }
    // No tooltip or accessible name of either view holds the secret.
    void expectNowhereInLabels(const QString& secret) {
        for (QWidget* root : {static_cast<QWidget*>(view.get()), static_cast<QWidget*>(hashView.get())})
            for (const QWidget* widget : root->findChildren<QWidget*>()) {
                EXPECT_FALSE(widget->toolTip().contains(secret)) << widget->objectName().toStdString();
                EXPECT_FALSE(widget->accessibleName().contains(secret)) << widget->objectName().toStdString();
                EXPECT_FALSE(widget->accessibleDescription().contains(secret))
                    << widget->objectName().toStdString();
            }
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
    const Case cases[] = {
        {"verify", false, [this] { return view->verifySecretField(); },
         [this] { return viewModel->jwtVerifySecret(); },
         [this] {
             auto* pill =
                 VedeRirurTest::findControl<StatusBadgePill>(view.get(), QStringLiteral("signaturePill"));
             return pill->isVisible() ? pill->textView()->text() : QString();
         }},
        {"sign", true, [this] { return view->signSecretField(); },
         [this] { return viewModel->jwtSignSecret(); },
         [this] {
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
        viewModel->setJwtModeIsSigner(c.signer);
        ASSERT_TRUE(settledBoth());
        GlassSecretField* field = c.field();
        ASSERT_TRUE(field->isVisible());
        EXPECT_EQ(field->field()->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(field->isRevealed());

        field->field()->setFocus();
        field->field()->selectAll();
        QTest::keyClicks(field->field(), secret);
        EXPECT_EQ(c.stored(), secret);
        ASSERT_TRUE(settledBoth());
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
        EXPECT_EQ(c.result(), masked);
        expectNowhereInLabels(secret);

        click(field->toggle());
        EXPECT_EQ(field->field()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(field->toggle()->accessibleName(), QStringLiteral("Show secret"));
    }
}

} // namespace
