/*
 * Tests DaziRovuziveButton, a feedback control in a compact icon style and a labeled pill style
 * that opens a feedback web page on click. The fixture restores VazeWorkspace's default opener and
 * routes http, https, javascript and file URLs through QDesktopServices to a CapturedUrls object,
 * so each click records the URL instead of reaching the desktop. The tests check the exact URL for
 * each language, kind and base address. They also check that unsafe or malformed bases open
 * nothing, that texts follow setLanguage, that the button keeps its hint size in a wide row, and
 * they save screenshots of both styles in English and Turkish.
 */
#include "feedback/DaziRovuziveButton.h"

#include "FeedbackTestSupport.h"
#include "WidgetTestSupport.h"
#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassTokens.h"
#include "platform/VazeWorkspace.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VevoZov;

// Takes what QDesktopServices would hand to the desktop.
class CapturedUrls : public QObject {
    Q_OBJECT

public:
    // Filled in call order; tests clear it before a click and then expect exactly one entry.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this slot by the name "open", which is why the class needs Q_OBJECT
    // and the moc include at the end of the file.
    void open(const QUrl& url) { urls << url; }
};

namespace {

const VazeAppVersion kVersion{QStringLiteral("2.4.1"), QStringLiteral("318")};
constexpr DaziRovuziveButtonStyle kStyles[] = {DaziRovuziveButtonStyle::compactIcon,
                                               DaziRovuziveButtonStyle::labeledPill};
// javascript and file get handlers too, so if the button did try to open such an address the
// handler would record it and the unsafe-address test would fail.
const char* const kSchemes[] = {"http", "https", "javascript", "file"};

class DaziRovuziveButtonTest : public VevoZovTest::FeedbackEnvironment {
protected:
    void SetUp() override {
        FeedbackEnvironment::SetUp();
        // The default opener, QDesktopServices, with a handler in place of the desktop.
        VazeWorkspace::setUrlOpener({});
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &captured_, "open");
    }
    // Handlers are removed before the base teardown, so the global handler table no longer points
    // at this fixture's captured_ once the fixture is destroyed.
    void TearDown() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        FeedbackEnvironment::TearDown();
    }

    // Percent-encodes the OS description but leaves "/", "(" and ")" as they are, giving the os
    // field exactly as it appears in the expected query.
    static QString os() {
        return QString::fromLatin1(
            QUrl::toPercentEncoding(DaziRovuziveService::currentOSDescription(), "/()"));
    }

    QList<QUrl>& opened() { return captured_.urls; }

private:
    CapturedUrls captured_;
};

// nullopt uses the default site. A base with surrounding spaces and a trailing slash is trimmed
// and joined without a double slash. newApp becomes type=new_app, and Turkish uses the path
// geri-bildirim.
TEST_F(DaziRovuziveButtonTest, BothStylesOpenThePageOfTheirLanguage) {
    const struct {
        VazeLanguage language;
        std::optional<QString> base;
        DaziRovuziveKind kind;
        QString expected;
    } cases[] = {
        {VazeLanguage::en, std::nullopt, DaziRovuziveKind::feature,
         QStringLiteral("https://zivureror.com/en/feedback?type=feature&source=desktop_app&os=") + os() +
             QStringLiteral("&app=vederirur&version=2.4.1")},
        {VazeLanguage::tr, std::nullopt, DaziRovuziveKind::newApp,
         QStringLiteral("https://zivureror.com/tr/geri-bildirim?type=new_app&source=desktop_app&os=") + os() +
             QStringLiteral("&app=vederirur&version=2.4.1")},
        {VazeLanguage::tr, QStringLiteral(" http://localhost:8080/ "), DaziRovuziveKind::bug,
         QStringLiteral("http://localhost:8080/tr/geri-bildirim?type=bug&source=desktop_app&os=") + os() +
             QStringLiteral("&app=vederirur&version=2.4.1")},
    };
    for (const DaziRovuziveButtonStyle style : kStyles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.expected.toStdString());
            DaziRovuziveButton button(QStringLiteral("VedeRirur"), kVersion, c.kind, c.language, style,
                                      c.base);
            button.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
            opened().clear();
            VedeRirurTest::click(button.button());
            ASSERT_EQ(opened().size(), 1);
            // toEncoded compares the percent-encoded form, so the encoding of every query field is
            // checked byte for byte.
            EXPECT_EQ(QString::fromLatin1(opened()[0].toEncoded()), c.expected);
        }
    }
}

// Two unsafe schemes, a bare path and text that is no URL: none may reach a handler.
TEST_F(DaziRovuziveButtonTest, UnsafeOrUnformableAddressesOpenNothing) {
    for (const DaziRovuziveButtonStyle style : kStyles) {
        for (const char* base :
             {"javascript:alert(document.cookie)", "file:///etc/passwd", "/", "not a url"}) {
            SCOPED_TRACE(base);
            DaziRovuziveButton button(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug,
                                      VazeLanguage::en, style, QString::fromUtf8(base));
            button.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
            opened().clear();
            VedeRirurTest::click(button.button());
            EXPECT_TRUE(opened().isEmpty());
        }
    }
}

TEST_F(DaziRovuziveButtonTest, TextsFollowTheLanguage) {
    DaziRovuziveButton pill(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug, VazeLanguage::en,
                            DaziRovuziveButtonStyle::labeledPill);
    DaziRovuziveButton icon(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug, VazeLanguage::en,
                            DaziRovuziveButtonStyle::compactIcon);
    // findControl throws, naming the missing object, if a style did not create its expected inner
    // button.
    auto* pillButton = VedeRirurTest::findControl<VazeButton>(&pill, QStringLiteral("feedbackPillButton"));
    auto* iconButton =
        VedeRirurTest::findControl<QAbstractButton>(&icon, QStringLiteral("feedbackIconButton"));
    EXPECT_EQ(pill.button(), pillButton);
    EXPECT_EQ(icon.button(), iconButton);
    EXPECT_EQ(pillButton->symbol(), QStringLiteral("bubble.left.and.exclamationmark.bubble.right"));

    const struct {
        VazeLanguage language;
        const char* title;
        const char* tip;
    } cases[] = {
        {VazeLanguage::en, "Send Feedback & Ideas", "Listening to you — Report a bug or share an idea"},
        {VazeLanguage::tr, "Geri Bildirim & Fikir Gönder", "Sizi dinliyoruz — Hata bildir veya fikir paylaş"},
        {VazeLanguage::en, "Send Feedback & Ideas", "Listening to you — Report a bug or share an idea"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        pill.setLanguage(c.language);
        icon.setLanguage(c.language);
        EXPECT_EQ(pillButton->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(pillButton->toolTip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(iconButton->toolTip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(iconButton->accessibleName(), QString::fromUtf8(c.tip));
        // The "&" of the title is text: no Alt shortcut is taken for it.
        EXPECT_TRUE(pillButton->shortcut().isEmpty());
    }

    // After a switch the page opens in the new language too.
    icon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icon));
    // The language is switched after the button is shown, and the opened path must follow it.
    icon.setLanguage(VazeLanguage::tr);
    opened().clear();
    VedeRirurTest::click(iconButton);
    ASSERT_EQ(opened().size(), 1);
    EXPECT_EQ(opened()[0].path(), QStringLiteral("/tr/geri-bildirim"));
}

// In a 900-pixel row the control and its inner button must both stay at their hint size instead of
// stretching; the icon style must also stay under 40x30.
TEST_F(DaziRovuziveButtonTest, KeepsItsOwnSizeInAWideRow) {
    for (const DaziRovuziveButtonStyle style : kStyles) {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* button = new DaziRovuziveButton(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug,
                                              VazeLanguage::en, style);
        layout->addWidget(button);
        row.resize(900, 120);
        row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
        EXPECT_EQ(button->button()->size(), button->button()->sizeHint());
        EXPECT_EQ(button->size(), button->sizeHint());
        if (style == DaziRovuziveButtonStyle::compactIcon) {
            EXPECT_LT(button->width(), 40);
            EXPECT_LT(button->height(), 30);
        }
    }
}

// Both styles on a glass card beside a title, in English and Turkish.
class Scene : public QWidget {
public:
    // Builds one glass card per style, each with a muted monospaced label naming the style, a
    // stretch, and the feedback button pushed to the right edge.
    explicit Scene(VazeLanguage language) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 18, 20, 18);
        column->setSpacing(14);
        for (const DaziRovuziveButtonStyle style : kStyles) {
            auto* card = new VazeGlassCard(12, 12);
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            auto* name =
                new QLabel(style == DaziRovuziveButtonStyle::compactIcon ? QStringLiteral("compactIcon")
                                                                         : QStringLiteral("labeledPill"));
            name->setTextFormat(Qt::PlainText);
            name->setFont(VazeFonts::monospaced(11, QFont::Medium));
            QPalette colours = name->palette();
            colours.setColor(QPalette::WindowText, VazeGlassTokens::textMuted());
            name->setPalette(colours);
            row->addWidget(name);
            row->addStretch(1);
            row->addWidget(new DaziRovuziveButton(QStringLiteral("VedeRirur"), kVersion,
                                                  DaziRovuziveKind::feature, language, style));
            card->contentLayout()->addLayout(row);
            column->addWidget(card);
        }
    }
};

TEST_F(DaziRovuziveButtonTest, Screenshots) {
    for (const auto& [language, name] :
         {std::pair{VazeLanguage(VazeLanguage::en), "en"}, std::pair{VazeLanguage(VazeLanguage::tr), "tr"}}) {
        Scene scene(language);
        // The width is fixed at 360 and the height taken from the hint, so every screenshot of the
        // scene has the same framing.
        scene.resize(360, scene.sizeHint().height());
        scene.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene));
        EXPECT_TRUE(
            VedeRirurTest::saveScreenshots(&scene, VedeRirurTest::screenshotFolder(),
                                           QStringLiteral("feedback-button-") + QString::fromLatin1(name)));
    }
}

} // namespace

#include "DaziRovuziveButtonTest.moc"
