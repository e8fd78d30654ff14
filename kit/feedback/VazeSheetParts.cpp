#include "feedback/VazeSheetParts.h"

#include "design/VazeAppIdentity.h"
#include "design/VazeBrandMark.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace VevoZov::VazeSheetParts {

QFont headlineFont() {
    return VazeFonts::system(13, QFont::DemiBold);
}
QFont calloutFont(QFont::Weight weight) {
    return VazeFonts::system(12, weight);
}
QFont captionFont(QFont::Weight weight) {
    return VazeFonts::system(10, weight);
}
QFont caption2Font() {
    return VazeFonts::system(10);
}
QFont caption2MonoFont(QFont::Weight weight) {
    return VazeFonts::monospaced(10, weight);
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

namespace {

QLabel* styled(QLabel* label, const QString& text, const QFont& font, const QColor& color,
               const QString& objectName) {
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
    return label;
}

QLabel* wrapping(QLabel* label) {
    label->setWordWrap(true);
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
    return label;
}

} // namespace

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                   QWidget* parent) {
    return styled(new QLabel(parent), text, font, color, objectName);
}

QLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                      QWidget* parent) {
    return wrapping(plainLabel(text, font, color, objectName, parent));
}

QWidget* symbolTitle(const QString& symbol, const QString& title, const QFont& font, const QColor& color,
                     const QString& objectName, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(objectName + QStringLiteral("Box"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const int side = QFontMetrics(font).height();
    row->addWidget(new VazeSymbolLabel(symbol, side, color, box), 0, Qt::AlignVCenter);
    QLabel* label = plainLabel(title, font, color, objectName, box);
    label->setWordWrap(true);
    row->addWidget(label, 1, Qt::AlignVCenter);
    return box;
}

VazeGlassCard* glassCard(qreal padding, const QString& objectName, int spacing, QWidget* parent) {
    auto* card = new VazeGlassCard(padding, 14, parent);
    card->setObjectName(objectName);
    card->contentLayout()->setSpacing(spacing);
    return card;
}

VazeBrandMark* appBrandMark(const QString& appName, qreal size, const QString& objectName, QWidget* parent) {
    const std::optional<VazeAppIdentity> identity = VazeAppIdentity::resolve(appName);
    auto* mark = new VazeBrandMark(
        size, identity ? VazeBrandMarkStyle::app(*identity) : VazeBrandMarkStyle::currentApp(), parent);
    mark->setObjectName(objectName);
    return mark;
}

QScrollArea* glassScrollArea(const QString& objectName, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    const QColor handle = VazeGlassTokens::textMuted();
    scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar { background: transparent; width: 8px; margin: 2px; }"
            "QScrollBar::handle { background: rgba(%1,%2,%3,%4); border-radius: 2px; min-height: 24px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
            "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(handle.red())
            .arg(handle.green())
            .arg(handle.blue())
            .arg(handle.alphaF()));
    return scroll;
}

RoundedFill::RoundedFill(const QColor& fill, qreal radius, QWidget* parent, const QColor& border)
    : QWidget(parent), fill_(fill), border_(border), radius_(radius) {}

void RoundedFill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), radius_, fill_, border_);
}

SymbolButton::SymbolButton(const QString& symbol, int side, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), side_(side), color_(color) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.7);
    const QRectF bounds(rect());
    VazeSymbols::paint(
        painter, symbol_,
        QRectF(bounds.center().x() - side_ / 2.0, bounds.center().y() - side_ / 2.0, side_, side_), color_);
}

} // namespace VevoZov::VazeSheetParts
