/*
 * Draws the three window buttons as glass circles inside a fixed-size row widget, which sits at
 * the window's leading edge with a hover margin around them. The row tracks hover itself and
 * repaints all three buttons together, and each button's paintEvent asks the row whether to show
 * glyphs. Colours follow the window's activation and the button's press and enabled state. Clicks
 * close, minimise or toggle maximise of the row's current window, and accessible names follow
 * language notifications and the maximised state.
 */
#include "chrome/VazeWindowButtons.h"

#include "chrome/VazeWindowDragArea.h"
#include "design/VazeFocusRing.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeNotificationCenter.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace VevoZov {

namespace {

// Room around the row in which the pointer already counts as over it, as on a decorated window.
constexpr int kHoverMargin = 6;
// The distance from one button's leading edge to the next one's.
constexpr int kStep = VazeWindowButton::diameter + VazeWindowButtons::spacing;

struct ButtonInk {
    QColor fill;
    QColor border;
    QColor glyph;
};

// Disabled buttons are always grey. Enabled buttons in an inactive window are grey unless the row
// is hovered or focused. A press takes the hue to 80 percent brightness (100/125), and the glyph
// is about 30 percent (100/330) of the hue it was given.
ButtonInk inkFor(VazeWindowButtonKind kind, bool windowActive, bool hovered, bool pressed, bool enabled) {
    if (!enabled || (!windowActive && !hovered))
        return {VazeGlassTokens::surface3(), VazeGlassTokens::borderSubtle(), Qt::transparent};
    QColor hue;
    switch (kind) {
    case VazeWindowButtonKind::close:
        hue = VazeGlassTokens::danger();
        break;
    case VazeWindowButtonKind::minimize:
        hue = VazeGlassTokens::warning();
        break;
    case VazeWindowButtonKind::maximize:
        hue = VazeGlassTokens::success();
        break;
    }
    if (pressed)
        hue = hue.darker(125);
    // The glyph is the hue at a deep shade, as legible on every button as the design's status colours.
    QColor glyph = hue.darker(330);
    glyph.setAlphaF(0.85f);
    return {hue, VazeGlassTokens::borderSubtle(), glyph};
}

QWidget* hostWindow(const QWidget* widget) {
    return widget->window();
}

} // namespace

VazeWindowButton::VazeWindowButton(VazeWindowButtonKind kind, QWidget* parent)
    : QAbstractButton(parent), kind_(kind) {
    // Tab reaches it and Space or Return presses it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    VazeFocusRing::setShape(this, VazeGlassPainter::kCapsule);
    setFixedSize(diameter, diameter);
    // handleWindowMouse hands this cursor back when the pointer leaves the resize band over a
    // button.
    setCursor(Qt::ArrowCursor);
}

// Focus on any one button shows the glyphs on all three, so the whole row repaints.
void VazeWindowButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (auto* row = qobject_cast<VazeWindowButtons*>(parentWidget()))
        row->repaintButtons();
}

void VazeWindowButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    if (auto* row = qobject_cast<VazeWindowButtons*>(parentWidget()))
        row->repaintButtons();
}

void VazeWindowButton::paintEvent(QPaintEvent*) {
    const auto* row = qobject_cast<const VazeWindowButtons*>(parentWidget());
    // The glyphs show for the keyboard as they do for the pointer.
    const bool glyphsShown = row && (row->isHovered() || row->isAncestorOf(QApplication::focusWidget()));
    const QWidget* window = hostWindow(this);
    const ButtonInk ink = inkFor(kind_, window->isActiveWindow(), glyphsShown, isDown(), isEnabled());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect());
    VazeGlassPainter::paintShape(painter, circle, VazeGlassPainter::kCapsule, ink.fill, Qt::transparent);
    // A glass sheen over the upper half, then the inside border of every glass outline.
    QColor sheenTop = VazeGlassTokens::borderStrong();
    QColor sheenEnd = sheenTop;
    sheenEnd.setAlpha(0);
    // The gradient runs from the top to the vertical centre and fades to transparent, so the lower
    // half gets no sheen.
    QLinearGradient sheen(circle.topLeft(), QPointF(circle.left(), circle.center().y()));
    sheen.setColorAt(0, sheenTop);
    sheen.setColorAt(1, sheenEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.drawEllipse(circle);
    VazeGlassPainter::paintShape(painter, circle, VazeGlassPainter::kCapsule, Qt::transparent, ink.border);

    // Without hover or focus on the row, only the coloured circle is drawn.
    if (!glyphsShown || !isEnabled())
        return;
    const QPointF c = circle.center();
    const double r = diameter / 2.0;
    painter.setPen(QPen(ink.glyph, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind_) {
    case VazeWindowButtonKind::close: {
        const double d = r * 0.42;
        painter.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
        painter.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
        break;
    }
    case VazeWindowButtonKind::minimize:
        painter.drawLine(QPointF(c.x() - r * 0.55, c.y()), QPointF(c.x() + r * 0.55, c.y()));
        break;
    case VazeWindowButtonKind::maximize: {
        // Two corner triangles: pointing out to maximise, in to restore.
        const bool restore = window->isMaximized();
        const double a = r * 0.52;
        const double s = r * 0.62;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink.glyph);
        QPainterPath path;
        // Outward: each triangle's right angle sits at an outer corner (±a) with legs of length s
        // towards the centre. Restore: the right angles sit near the centre (±g) with legs
        // pointing outwards.
        if (!restore) {
            path.addPolygon(
                QPolygonF({c + QPointF(-a, -a), c + QPointF(-a + s, -a), c + QPointF(-a, -a + s)}));
            path.addPolygon(QPolygonF({c + QPointF(a, a), c + QPointF(a - s, a), c + QPointF(a, a - s)}));
        } else {
            const double g = r * 0.1;
            path.addPolygon(
                QPolygonF({c + QPointF(-g, -g), c + QPointF(-g - s, -g), c + QPointF(-g, -g - s)}));
            path.addPolygon(QPolygonF({c + QPointF(g, g), c + QPointF(g + s, g), c + QPointF(g, g + s)}));
        }
        painter.drawPath(path);
        break;
    }
    }
}

// button() uses a kind's integer value as its index into buttons_, so the order of kinds here and
// the kinds' values go together.
VazeWindowButtons::VazeWindowButtons(QWidget* host) : QWidget(host) {
    setObjectName(QStringLiteral("windowButtons"));
    setAttribute(Qt::WA_Hover);
    const std::array<VazeWindowButtonKind, 3> kinds{
        VazeWindowButtonKind::close, VazeWindowButtonKind::minimize, VazeWindowButtonKind::maximize};
    const std::array<const char*, 3> names{"windowCloseButton", "windowMinimizeButton",
                                           "windowMaximizeButton"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto* button = new VazeWindowButton(kinds[i], this);
        button->setObjectName(QString::fromLatin1(names[i]));
        buttons_[i] = button;
    }
    // Three diameters and two spacings, plus the hover margin on each side in both directions.
    setFixedSize(2 * kHoverMargin + 2 * kStep + VazeWindowButton::diameter,
                 2 * kHoverMargin + VazeWindowButton::diameter);
    arrangeButtons();

    // Each acts on the window it sits in at the moment of the click.
    connect(buttons_[0], &QAbstractButton::clicked, this, [this] { window()->close(); });
    connect(buttons_[1], &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
    connect(buttons_[2], &QAbstractButton::clicked, this, [this] { vazeToggleMaximized(window()); });

    VazeNotificationCenter::defaultCenter().addObserver(
        vazeLanguageDidChange,
        [self = QPointer<VazeWindowButtons>(this)](const VazeNotification&) {
            // Posted on any thread; the texts change on the widget's.
            if (self)
                QMetaObject::invokeMethod(self, [self] {
                    // Checked again because the row can be destroyed between the posting of the
                    // call and its run.
                    if (self)
                        self->retranslate();
                });
        },
        this);
    // Sets the names now, since no language notification has arrived yet.
    retranslate();
}

VazeWindowButton* VazeWindowButtons::button(VazeWindowButtonKind kind) const {
    return buttons_[static_cast<std::size_t>(kind)];
}

// The row is moved up and inwards by the hover margin, so the buttons, which sit kHoverMargin
// inside it, centre on centerY. In right to left the row is measured from the window's right edge.
void VazeWindowButtons::placeAt(double centerY) {
    const int top = qRound(centerY - VazeWindowButton::diameter / 2.0);
    const int left = isRightToLeft() ? window()->width() - leadingInset + kHoverMargin - width()
                                     : leadingInset - kHoverMargin;
    move(left, top - kHoverMargin);
    arrangeButtons();
}

// Buttons are laid out from the row's leading side, so in right to left the close button is the
// rightmost one.
void VazeWindowButtons::arrangeButtons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int leading = kHoverMargin + static_cast<int>(i) * kStep;
        buttons_[i]->move(isRightToLeft() ? width() - leading - VazeWindowButton::diameter : leading,
                          kHoverMargin);
    }
}

// A hidden row or hidden button adds no frame; with no frames, measure falls back to defaults.
// Each frame is in window coordinates, taken from the button's top-left and size.
std::vector<QRectF> VazeWindowButtons::buttonFrames() const {
    std::vector<QRectF> frames;
    const QWidget* host = window();
    for (const VazeWindowButton* button : buttons_) {
        if (!button->isVisibleTo(host) || !isVisibleTo(host))
            continue;
        frames.emplace_back(QRectF(button->mapTo(host, QPoint(0, 0)), QSizeF(button->size())));
    }
    return frames;
}

void VazeWindowButtons::retranslate() {
    const VazeLanguage language = VazeLanguage::current();
    // The maximize button's name depends on the window state, which is why the titlebar also calls
    // this on WindowStateChange.
    const bool restore = window()->isMaximized();
    button(VazeWindowButtonKind::close)
        ->setAccessibleName(
            vazeText(QStringLiteral("Close"), QStringLiteral("Kapat"), std::nullopt, language));
    button(VazeWindowButtonKind::minimize)
        ->setAccessibleName(vazeText(QStringLiteral("Minimize"), QStringLiteral("Simge durumuna küçült"),
                                     std::nullopt, language));
    button(VazeWindowButtonKind::maximize)
        ->setAccessibleName(restore
                                ? vazeText(QStringLiteral("Restore"), QStringLiteral("Önceki boyutuna getir"),
                                           std::nullopt, language)
                                : vazeText(QStringLiteral("Maximize"), QStringLiteral("Ekranı kapla"),
                                           std::nullopt, language));
}

// The whole row, hover margin included, counts as hovered, so the pointer near any button shows
// the glyphs on all three.
void VazeWindowButtons::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void VazeWindowButtons::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void VazeWindowButtons::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange)
        repaintButtons();
    // Only the buttons' places inside the row flip here; the row's own position is set by placeAt.
    if (event->type() == QEvent::LayoutDirectionChange)
        arrangeButtons();
    QWidget::changeEvent(event);
}

void VazeWindowButtons::repaintButtons() {
    for (VazeWindowButton* button : buttons_)
        button->update();
}

void VazeWindowButtons::setHovered(bool hovered) {
    // Returns early when unchanged, so repeated calls cause no repaint.
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    repaintButtons();
}

} // namespace VevoZov
