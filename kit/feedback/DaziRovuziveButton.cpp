/*
 * Offers one feedback control in one of two looks: a glass pill with the symbol and a title, or a
 * compact bordered icon. Both children are built up front and placed in a zero-margin row, and
 * setButtonStyle shows exactly one of them, so the hidden one takes no room. A click on either
 * ends in open, which reads the current name, version, kind, language and base URL, so the setters
 * take effect on the next click. retranslate refreshes the title and tooltips whenever the
 * language changes.
 */
#include "feedback/DaziRovuziveButton.h"

#include "design/VazeButton.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbols.h"
#include "feedback/DaziRovuziveService.h"
#include "localization/VazeLocalizationStore.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>

#include <cmath>

namespace VevoZov {

namespace {

constexpr qreal kIconFontSize = 10;
constexpr qreal kIconPaddingX = 6.5;
constexpr qreal kIconPaddingY = 3;
constexpr qreal kPillFontSize = 10;

// The symbol alone in a small bordered capsule, with no hover or pressed look of its own.
class CompactIcon : public QAbstractButton {
public:
    explicit CompactIcon(QWidget* parent) : QAbstractButton(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // Tab focus only: a mouse click on the icon does not take keyboard focus.
        setFocusPolicy(Qt::TabFocus);
        VazeFocusRing::setShape(this, VazeGlassPainter::kCapsule);
    }

    // The symbol box plus 6.5 on each side and 3 above and below, rounded up, so the capsule hugs
    // the symbol.
    QSize sizeHint() const override {
        const QSizeF symbol = symbolSize();
        return {static_cast<int>(std::ceil(symbol.width() + 2 * kIconPaddingX)),
                static_cast<int>(std::ceil(symbol.height() + 2 * kIconPaddingY))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        VazeGlassPainter::paintShape(painter, bounds, VazeGlassPainter::kCapsule, VazeGlassTokens::surface2(),
                                     VazeGlassTokens::borderSubtle());
        // The symbol is drawn as a square as wide as the symbol box, centered on the widget's
        // center.
        const qreal side = symbolSize().width();
        const QRectF symbolRect(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
        VazeSymbols::paint(painter, DaziRovuziveButton::symbolName, symbolRect,
                           VazeGlassTokens::textSecondary());
    }

private:
    // A square symbol as tall as the semibold 10 px font's glyphs, in a line of that font's height.
    static QSizeF symbolSize() {
        const QFontMetricsF metrics(VazeFonts::system(kIconFontSize, QFont::DemiBold));
        return {std::round(metrics.height() * 0.82), metrics.height()};
    }
};

} // namespace

DaziRovuziveButton::DaziRovuziveButton(const QString& appName, const VazeAppVersion& version,
                                       DaziRovuziveKind kind, VazeLanguage language,
                                       DaziRovuziveButtonStyle style, const std::optional<QString>& baseURL,
                                       QWidget* parent)
    : QWidget(parent), appName_(appName), version_(version), kind_(kind), language_(language), style_(style),
      baseURL_(baseURL), pill_(new VazeButton(QString(), VazeGlassButtonStyle{false}, this)),
      icon_(new CompactIcon(this)) {
    setObjectName(QStringLiteral("feedbackButton"));
    // Horizontally the widget never grows past its hint, and its height stays fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    pill_->setObjectName(QStringLiteral("feedbackPillButton"));
    pill_->setSymbol(symbolName);
    pill_->setLabelFont(VazeFonts::system(kPillFontSize, QFont::Medium));
    icon_->setObjectName(QStringLiteral("feedbackIconButton"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pill_);
    layout->addWidget(icon_);

    // Both children go to the same slot, and only the visible one can be clicked.
    connect(pill_, &QAbstractButton::clicked, this, &DaziRovuziveButton::open);
    connect(icon_, &QAbstractButton::clicked, this, &DaziRovuziveButton::open);
    // setButtonStyle does not compare with the stored style, so this call hides the unused child
    // even though style_ already holds the value.
    setButtonStyle(style);
    retranslate();
}

void DaziRovuziveButton::setLanguage(VazeLanguage language) {
    // An unchanged language returns early and skips the relabel and relayout.
    if (language_ == language)
        return;
    language_ = language;
    retranslate();
}

void DaziRovuziveButton::setButtonStyle(DaziRovuziveButtonStyle style) {
    style_ = style;
    pill_->setVisible(style == DaziRovuziveButtonStyle::labeledPill);
    icon_->setVisible(style == DaziRovuziveButtonStyle::compactIcon);
    // Showing the other child changes the row's width, so the layout must recompute.
    updateGeometry();
}

QAbstractButton* DaziRovuziveButton::button() const {
    // Follows style_, so it returns the control shown now; a pointer kept across a style change
    // can refer to the hidden child.
    return style_ == DaziRovuziveButtonStyle::labeledPill ? static_cast<QAbstractButton*>(pill_) : icon_;
}

QString DaziRovuziveButton::title() const {
    // Built from language_ on each call rather than stored.
    return vazeText(QStringLiteral("Send Feedback & Ideas"), QStringLiteral("Geri Bildirim & Fikir Gönder"),
                    std::nullopt, language_);
}

QString DaziRovuziveButton::toolTipText() const {
    return vazeText(QStringLiteral("Listening to you — Report a bug or share an idea"),
                    QStringLiteral("Sizi dinliyoruz — Hata bildir veya fikir paylaş"), std::nullopt,
                    language_);
}

void DaziRovuziveButton::retranslate() {
    const QString tip = toolTipText();
    pill_->setText(title());
    // The title's "&" is text, not a mnemonic: QAbstractButton would otherwise grab Alt+Space for it.
    pill_->setShortcut(QKeySequence());
    pill_->setToolTip(tip);
    // The icon has no text, so the tooltip also serves as its accessible name.
    icon_->setToolTip(tip);
    icon_->setAccessibleName(tip);
    // The title's width differs between languages, so the pill's size hint changes.
    updateGeometry();
}

void DaziRovuziveButton::open() {
    // Reads the fields as they are now, so nothing is kept from construction.
    DaziRovuziveService::openInBrowser(appName_, version_, kind_, language_, baseURL_);
}

} // namespace VevoZov
