/*
 * Draws a version string as centered single-line text on a glass capsule that fills the widget,
 * and sizes the widget to that text. The constructor sets the font first and then goes through
 * setVersion, the one place where the text, accessible name and geometry change.
 */
#include "design/VazeVersionBadge.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QPainter>

#include <cmath>

namespace VevoZov {

namespace {

constexpr qreal kPaddingX = 7;
constexpr qreal kPaddingY = 2.5;

} // namespace

VazeVersionBadge::VazeVersionBadge(const VazeAppVersion& version, bool showBuild, QWidget* parent)
    : QWidget(parent), font_(VazeFonts::monospaced(10, QFont::DemiBold)) {
    setObjectName(QStringLiteral("versionBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVersion(version, showBuild);
}

void VazeVersionBadge::setVersion(const VazeAppVersion& version, bool showBuild) {
    version_ = version;
    showBuild_ = showBuild;
    const QString text = showBuild ? version.detailedDisplay() : version.tag();
    // The version and flag are stored either way; an unchanged text skips the relayout and
    // repaint.
    if (text_ == text)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize VazeVersionBadge::sizeHint() const {
    const QFontMetricsF fm(font_);
    // The text's width plus 7 on each side and the line height plus 2.5 above and below, each
    // rounded up: an advance of 40.3 gives a width of ceil(54.3) = 55.
    return {static_cast<int>(std::ceil(fm.horizontalAdvance(text_) + 2 * kPaddingX)),
            static_cast<int>(std::ceil(fm.height() + 2 * kPaddingY))};
}

void VazeVersionBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    VazeGlassPainter::paintShape(painter, bounds, VazeGlassPainter::kCapsule, VazeGlassTokens::surface2(),
                                 VazeGlassTokens::borderSubtle());
    painter.setFont(font_);
    painter.setPen(VazeGlassTokens::textSecondary());
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text_);
}

} // namespace VevoZov
