/*
 * Draws and sizes the paste-and-detect header pill. setContent stores whether there is a
 * suggestion, the title (kept as the button's text) and the optional badge, and lays the button
 * out again only when one of these changes. The colors are chosen by the suggestion flag and
 * blended by the hover progress of ToolHoverEasing, whose progress signal repaints the button.
 * layoutIn places the symbol, title, optional badge and shortcut hint from left to right, each
 * centred vertically. placedIn mirrors that layout for right-to-left, and sizeHint measures the
 * same layout, so the size and the painting agree. A click runs the action given at construction.
 */
#include "shell/PasteAndDetectHeaderButton.h"

#include "widgets/ToolHoverEasing.h"
#include "widgets/ToolHoverState.h"

#include "design/VazeColors.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbols.h"
#include "design/VazeTextFit.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace VevoZov;

namespace {

QFont titleFont() {
    return VazeFonts::font(VazeTextStyle::bodyStrong);
}

QFont badgeFont() {
    return VazeFonts::font(VazeTextStyle::chord);
}

QFont hintFont() {
    return VazeFonts::font(VazeTextStyle::chordHint);
}

// Linear blend: lerp(0.16, 0.24, 0.5) gives 0.20.
qreal lerp(qreal from, qreal to, qreal progress) {
    return from + (to - from) * progress;
}

qreal advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

PasteAndDetectHeaderButton::PasteAndDetectHeaderButton(const QString& shortcut, const QColor& accent,
                                                       std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), shortcut_(shortcut), accent_(accent), action_(std::move(action)),
      easing_(new ToolHoverEasing(this, hoverMilliseconds)) {
    setObjectName(QStringLiteral("pasteDetectButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    VazeFocusRing::setShape(this, cornerRadius);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Each step of the hover progress repaints the button, which animates the colors.
    connect(easing_, &ToolHoverEasing::progressChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A null action is allowed; the click then does nothing.
        if (action_)
            action_();
    });
}

void PasteAndDetectHeaderButton::setContent(bool hasSuggestion, const QString& title,
                                            const std::optional<QString>& detectedBadge,
                                            const QString& helpText) {
    // An empty badge text shows no capsule, like no badge at all.
    const std::optional<QString> badge =
        detectedBadge && !detectedBadge->isEmpty() ? detectedBadge : std::nullopt;
    // The tooltip and accessible texts are set on every call, even when the early return below
    // skips the rest, since the help text is never painted.
    setToolTip(helpText);
    setAccessibleName(title);
    setAccessibleDescription(helpText);
    // When nothing that is drawn has changed, the relayout and repaint are skipped.
    if (hasSuggestion == hasSuggestion_ && title == text() && badge == badge_)
        return;
    hasSuggestion_ = hasSuggestion;
    badge_ = badge;
    setText(title);
    // The size hint depends on the title and the badge, so the layout is told to ask again.
    updateGeometry();
    update();
}

ToolHoverState* PasteAndDetectHeaderButton::hover() const {
    return easing_->state();
}

qreal PasteAndDetectHeaderButton::hoverProgress() const {
    return easing_->progress();
}

// With a suggestion the accent is given alpha 0.16 at rest, 0.20 half hovered and 0.24 fully
// hovered; without one, white goes from 0.92 to 0.98.
QColor PasteAndDetectHeaderButton::fillColor() const {
    const qreal h = hoverProgress();
    return hasSuggestion_ ? withAlpha(accent_, lerp(0.16, 0.24, h))
                          : withAlpha(Qt::white, lerp(0.92, 0.98, h));
}

QColor PasteAndDetectHeaderButton::borderColor() const {
    // The border alpha runs from 0.42 to 0.65 with hover. Without a suggestion it is transparent,
    // and paintEvent then draws no stroke.
    return hasSuggestion_ ? withAlpha(accent_, lerp(0.42, 0.65, hoverProgress())) : QColor(Qt::transparent);
}

QColor PasteAndDetectHeaderButton::symbolColor() const {
    return hasSuggestion_ ? accent_ : VazeGlassTokens::symbolOnIdleHeaderButton();
}

QColor PasteAndDetectHeaderButton::titleColor() const {
    return hasSuggestion_ ? VazeGlassTokens::textPrimary() : VazeGlassTokens::inkOnIdleHeaderButton();
}

QColor PasteAndDetectHeaderButton::hintColor() const {
    return hasSuggestion_ ? VazeGlassTokens::textMuted() : VazeGlassTokens::hintOnIdleHeaderButton();
}

// Each part is centred on the vertical middle of bounds and placed after the previous part plus
// spacing.
PasteAndDetectHeaderButton::Layout PasteAndDetectHeaderButton::layoutIn(const QRectF& bounds) const {
    Layout layout;
    const qreal midY = bounds.center().y();
    auto centred = [midY](qreal x, qreal width, qreal height) {
        return QRectF(x, midY - height / 2, width, height);
    };
    qreal x = bounds.left() + paddingX;
    layout.symbol = centred(x, symbolSize, symbolSize);
    x += symbolSize + spacing;
    qreal titleWidth = advance(titleFont(), text());
    // In a place narrower than the button's own width the title gives way, down to its first characters.
    if (const qreal excess = bounds.isEmpty() ? 0 : sizeHint().width() - bounds.width(); excess > 0)
        titleWidth = std::max(vazeShortestTextWidth(QFontMetricsF(titleFont()), text()), titleWidth - excess);
    layout.title = centred(x, titleWidth, QFontMetricsF(titleFont()).height());
    x += titleWidth + spacing;
    // Without a badge, layout.badge stays a null rect, and the hint follows the title directly.
    if (badge_) {
        const qreal width = advance(badgeFont(), *badge_) + 2 * badgePaddingX;
        layout.badge = centred(x, width, QFontMetricsF(badgeFont()).height() + 2 * badgePaddingY);
        x += width + spacing;
    }
    // The hint is always the last part, and its right edge is where sizeHint puts the end of the
    // content.
    layout.hint = centred(x, advance(hintFont(), shortcut_), QFontMetricsF(hintFont()).height());
    return layout;
}

PasteAndDetectHeaderButton::Layout PasteAndDetectHeaderButton::placedIn(const QRectF& bounds) const {
    Layout layout = layoutIn(bounds);
    // Right to left, the parts run from the right edge: each mirrors within the bounds.
    for (QRectF* part : {&layout.symbol, &layout.title, &layout.badge, &layout.hint})
        if (!part->isNull())
            *part = vazeLeadingRect(this, bounds, *part);
    return layout;
}

QRectF PasteAndDetectHeaderButton::badgeRect() const {
    return placedIn(QRectF(rect())).badge;
}

QSize PasteAndDetectHeaderButton::sizeHint() const {
    // The width is the hint's right edge plus the trailing padding. The height is the tallest part
    // plus padding above and below; a tallest part 16 high gives 16 + 12 = 28.
    const Layout layout = layoutIn(QRectF(0, 0, 0, 0));
    const qreal content =
        std::max({symbolSize, layout.title.height(), layout.badge.height(), layout.hint.height()});
    return {static_cast<int>(std::ceil(layout.hint.right() + paddingX)),
            static_cast<int>(std::ceil(content + 2 * paddingY))};
}

QSize PasteAndDetectHeaderButton::minimumSizeHint() const {
    const QSize whole = sizeHint();
    // The minimum width is the full width less the amount the title can give way, so the layout
    // may shrink the button down to that point.
    return {whole.width() - vazeTextGiveWay(QFontMetricsF(titleFont()), text()), whole.height()};
}

bool PasteAndDetectHeaderButton::hitButton(const QPoint& position) const {
    // The test uses the rounded outline, so a click in a clipped corner misses. The half-pixel
    // offset tests the centre of the clicked pixel.
    return VazeGlassPainter::continuousRect(QRectF(rect()), cornerRadius)
        .contains(QPointF(position) + QPointF(0.5, 0.5));
}

void PasteAndDetectHeaderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // While pressed, the whole button is drawn at 0.85 opacity.
    if (isDown())
        painter.setOpacity(0.85);
    const QRectF bounds(rect());
    painter.fillPath(VazeGlassPainter::continuousRect(bounds, cornerRadius), fillColor());
    if (const QColor border = borderColor(); border.alpha() > 0) {
        // A 0.5-pixel stroke inside the edge.
        painter.setPen(QPen(border, 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            VazeGlassPainter::continuousRect(bounds.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius - 0.25));
    }

    const Layout layout = placedIn(bounds);
    VazeSymbols::paint(painter, u"wand.and.stars", layout.symbol, symbolColor());
    constexpr int kOneLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(titleFont());
    painter.setPen(titleColor());
    // A one-pixel allowance at the trailing end of each text.
    const auto room = [this](const QRectF& part) {
        return isRightToLeft() ? part.adjusted(-1, 0, 0, 0) : part.adjusted(0, 0, 1, 0);
    };
    const QFontMetricsF titleMetrics(titleFont());
    // When the layout has shrunk the title below its full advance, the text is elided to the
    // layout width plus the one-pixel allowance.
    const bool cut = layout.title.width() < titleMetrics.horizontalAdvance(text());
    painter.drawText(room(layout.title), kOneLine,
                     cut ? titleMetrics.elidedText(text(), Qt::ElideRight, layout.title.width() + 1)
                         : text());
    if (badge_) {
        // The badge gets a capsule tinted with the accent at 0.18 alpha, and its text is centred
        // in it in the accent color.
        painter.fillPath(VazeGlassPainter::capsule(layout.badge), withAlpha(accent_, 0.18));
        painter.setFont(badgeFont());
        painter.setPen(accent_);
        painter.drawText(layout.badge, Qt::AlignCenter | Qt::TextSingleLine, *badge_);
    }
    painter.setFont(hintFont());
    painter.setPen(hintColor());
    // The shortcut hint is drawn last, at the trailing end, in the hint color.
    painter.drawText(room(layout.hint), kOneLine, shortcut_);
}
