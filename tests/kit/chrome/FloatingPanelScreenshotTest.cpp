/*
 * Shows a floating panel over another window on an X server, checks from real screen pixels that
 * the panel's middle shows its own painting while its rounded corner shows the window below, and
 * saves a screenshot of the scene for each language. BackWindow paints the amber ground with a
 * heading and a card of three lines. PanelContent fills the panel with a cobalt ground clipped to
 * a rounded outline, a header, a styled field, a slider and a tear-off region. Each language pass
 * builds both windows afresh, so nothing carries over from English into Turkish.
 */
#include "chrome/VazeDraggableFloatingPanel.h"
#include "chrome/VazeTearOffDragRegion.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"
#include "design/VazeSymbolLabel.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"

#include "ChromeTestSupport.h"
#include "WidgetTestSupport.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

using namespace VevoZov;

namespace {

// Chooses the English or Turkish literal by language; both are decoded as UTF-8, so letters such
// as ı and ş survive.
QString text(const char* en, const char* tr, VazeLanguage language) {
    return vazeText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, language);
}

QString rgba(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Plain-text format keeps a translated string from being read as rich text; the font and the
// window-text palette colour give each label its size, weight and tone.
QLabel* label(const QString& content, double pixelSize, QFont::Weight weight, const QColor& colour) {
    auto* l = new QLabel(content);
    l->setTextFormat(Qt::PlainText);
    l->setFont(VazeFonts::system(pixelSize, weight));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// A window of the studio's look behind the panel: the ground with a card of text.
class BackWindow : public QWidget {
public:
    // Frameless, so the client area begins at the window's position and a screen point maps into
    // back.grab() by subtracting back.pos().
    explicit BackWindow(VazeLanguage language) : QWidget(nullptr, Qt::FramelessWindowHint) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(28, 28, 28, 28);
        layout->addWidget(label(text("Meeting notes", "Toplantı notları", language), 20, QFont::DemiBold,
                                VazeGlassTokens::textPrimary()));
        auto* card = new VazeGlassCard(16, 16);
        for (const auto& [en, tr] :
             {std::pair{"Release checklist for the next build", "Sonraki derleme için yayın listesi"},
              std::pair{"Review the settings migration", "Ayar taşımasını gözden geçir"},
              std::pair{"Update the Turkish texts", "Türkçe metinleri güncelle"}})
            card->contentLayout()->addWidget(
                label(text(en, tr, language), 13, QFont::Normal, VazeGlassTokens::textSecondary()));
        layout->addWidget(card);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VazeGroundBackground::paint(painter, QRectF(rect()), VazeProductPalette::deepAmber);
    }
};

// What a caller puts in a floating panel: the ground in the panel's rounded shape, a field, a slider and a
// tear-off region.
class PanelContent : public QWidget {
public:
    explicit PanelContent(VazeLanguage language) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 16, 18, 18);
        layout->setSpacing(12);
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        header->addWidget(
            new VazeSymbolLabel(QStringLiteral("scribble.variable"), 15, VazeGlassTokens::textPrimary()));
        header->addWidget(label(text("Quick note", "Hızlı not", language), 15, QFont::DemiBold,
                                VazeGlassTokens::textPrimary()));
        header->addStretch(1);
        layout->addLayout(header);

        field = new QLineEdit;
        vazeGlassInputField(field);
        field->setPlaceholderText(text("Type a note", "Bir not yazın", language));
        field->setText(text("Standup moved to 10:30", "Toplantı 10:30'a alındı", language));
        layout->addWidget(field);

        auto* row = new QHBoxLayout;
        row->addWidget(
            label(text("Opacity", "Opaklık", language), 12, QFont::Medium, VazeGlassTokens::textSecondary()));
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(70);
        // The handle reaches 5 pixels past the 4-pixel groove above and below, 5 + 4 + 5 = 14,
        // matching its 14-pixel width, and a radius of 7 makes it round; the sub-page is the
        // filled part left of the handle.
        slider->setStyleSheet(
            QStringLiteral("QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: %1; }"
                           "QSlider::sub-page:horizontal { border-radius: 2px; background: %2; }"
                           "QSlider::handle:horizontal { width: 14px; margin: -5px 0; border-radius: 7px;"
                           " background: %3; }")
                .arg(rgba(VazeGlassTokens::surface3()), rgba(VazeGlassTokens::textSecondary()),
                     rgba(VazeGlassTokens::textPrimary())));
        row->addWidget(slider, 1);
        layout->addLayout(row);

        // Both callbacks do nothing: the screenshot needs only how the region looks, not what a
        // drag out would do.
        tearOff = new VazeTearOffDragRegion([](bool) {}, [](const QPointF&) {});
        auto* tearLayout = new QVBoxLayout(tearOff);
        tearLayout->setContentsMargins(0, 0, 0, 0);
        auto* card = new VazeGlassCard(10, 10);
        auto* cardRow = new QHBoxLayout;
        cardRow->setSpacing(8);
        cardRow->addWidget(
            new VazeSymbolLabel(QStringLiteral("macwindow"), 14, VazeGlassTokens::textSecondary()));
        auto* hint = label(text("Drag out to open in its own window",
                                "Kendi penceresinde açmak için dışarı sürükleyin", language),
                           12, QFont::Normal, VazeGlassTokens::textSecondary());
        hint->setWordWrap(true);
        cardRow->addWidget(hint, 1);
        card->contentLayout()->addLayout(cardRow);
        tearLayout->addWidget(card);
        layout->addWidget(tearOff);
    }

    QLineEdit* field;
    QSlider* slider;
    VazeTearOffDragRegion* tearOff;

protected:
    // The ground is clipped to the rounded shape inside save and restore, so the border stroked
    // afterwards is not cut by the clip; a transparent fill makes paintShape add only the outline.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape(rect());
        painter.save();
        painter.setClipPath(VazeGlassPainter::continuousRect(shape, 16));
        VazeGroundBackground::paint(painter, shape, VazeProductPalette::deepCobalt);
        painter.restore();
        VazeGlassPainter::paintShape(painter, shape, 16, Qt::transparent, VazeGlassTokens::borderStrong());
    }
};

// Reads one pixel of what the screen shows at a global point, the panel and the windows below
// alike, unlike QWidget::grab, which renders only the widget itself.
QColor screenPixel(QPoint global) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

// docs/screenshots/floating-panel-<lang>.png: a floating panel over another window, as the X server shows
// it (no compositing manager: the corners show the window below).
TEST(FloatingPanelScreenshotX11Test, APanelOverAnotherWindow) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    for (const auto& [language, name] :
         {std::pair{VazeLanguage(VazeLanguage::en), "en"}, std::pair{VazeLanguage(VazeLanguage::tr), "tr"}}) {
        SCOPED_TRACE(name);
        BackWindow back(language);
        // The back window spans x 40 to 760 and the panel x 380 to 720, so the panel's top-left
        // corner (380, 150) lies over the back window, at (340, 110) in its own grab.
        back.setGeometry(40, 40, 720, 440);
        back.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&back));

        VazeDraggableFloatingPanel panel;
        auto* layout = new QVBoxLayout(&panel);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* content = new PanelContent(language);
        layout->addWidget(content);
        // As tall as the content needs at this width (the Turkish hint wraps).
        const int height =
            content->hasHeightForWidth() ? content->heightForWidth(340) : content->sizeHint().height();
        panel.setGeometry(380, 150, 340, height);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // Under Xvfb, which has no compositing manager, the panel is expected to cut its corners
        // with a window shape, which is what lets the corner pixel show the window below.
        EXPECT_TRUE(panel.usesShapeForCorners()) << "Xvfb has no compositing manager";

        const QImage drawn = panel.grab().toImage();
        const QImage behind = back.grab().toImage();
        const QPoint centre = panel.geometry().center();
        const QPoint corner = panel.geometry().topLeft();
        // Painted on the screen: the panel's middle as the panel draws it, its corner as the window below.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Polled because the server may paint after show returns; colorNear with a tolerance
            // of 3 allows small differences between a grab and the screen.
            return VedeRirurTest::colorNear(screenPixel(centre), drawn.pixelColor(panel.rect().center()),
                                            3) &&
                   VedeRirurTest::colorNear(screenPixel(corner), behind.pixelColor(corner - back.pos()), 3);
        })) << "centre "
            << screenPixel(centre).name().toStdString() << ", corner "
            << screenPixel(corner).name().toStdString();

        const QString folder = VedeRirurTest::screenshotFolder();
        QDir().mkpath(folder);
        // Grabs the screen over the back window's area, so the panel on top is in the picture, and
        // saves it as floating-panel-en.png or floating-panel-tr.png.
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, back.x(), back.y(), back.width(), back.height());
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("floating-panel-%1.png").arg(name))));
    }
}

} // namespace
