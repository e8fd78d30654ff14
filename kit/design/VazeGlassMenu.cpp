/*
 * Draws a QMenu in the glass look through a private QProxyStyle, based on Fusion and owned by the
 * menu. The style sets the menu's metrics and hints, sizes each row from its label, chord and
 * submenu chevron, and paints the panel, rows, dividers and scrollers, while input and item
 * placement stay with QMenu. Row geometry is worked out from the leading edge and then mirrored
 * with visualRect in right-to-left menus. The window is translucent; on X11 without a compositing
 * manager, it is masked to the panel's rounded outline on every show and resize.
 */
#include "design/VazeGlassMenu.h"

#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbols.h"
#include "platform/VazeX11WindowHints.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace VevoZov {

namespace {

// Kept equal to the public panel radius, so the painted panel and the window mask share one
// outline.
constexpr qreal kRadius = VazeGlassMenu::kPanelRadius;
constexpr int kPanelMargin = 5;
// A row is the taller of this height and the font's height plus 8.
constexpr int kRowHeight = 24;
constexpr int kRowPaddingX = 8;
constexpr int kCheckSide = 12;
constexpr int kCheckGap = 6;
constexpr int kDividerHeight = 9;
constexpr int kScrollerHeight = 14;
constexpr qreal kRowRadius = 6;
// Between a label and its chord column, and the trailing room of a submenu's chevron.
constexpr int kChordGap = 24;
// The chord column keeps from the trailing edge the room the check column keeps at the leading one.
constexpr int kChordGutter = kCheckSide + kCheckGap;
constexpr int kArrowWidth = 12;

// The label as shown: "&&" stands for one "&", a lone "&" marks a mnemonic, which the glass never
// underlines.
QString shownLabel(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each '&' is skipped and the character after it kept: "Save && &Quit" becomes "Save &
        // Quit". An '&' at the very end stays.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// QMenu hands an item its label and its chord text joined by a tab.
QStringView labelPart(const QString& text) {
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? QStringView(text) : QStringView(text).left(tab);
}

QStringView chordPart(const QString& text) {
    const qsizetype tab = text.indexOf(u'\t');
    // Without a tab there is no chord; otherwise the chord is everything after the first tab.
    return tab < 0 ? QStringView() : QStringView(text).mid(tab + 1);
}

class GlassMenuStyle : public QProxyStyle {
public:
    // Fusion, underneath, draws everything this style does not override.
    GlassMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_MenuPanelWidth:
            return 0;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return kPanelMargin;
        case PM_MenuScrollerHeight:
            return kScrollerHeight;
        case PM_SmallIconSize:
            return kCheckSide;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_Menu_Scrollable:
        case SH_Menu_MouseTracking:
        case SH_Menu_AllowActiveAndDisabled:
            // Scrolling and mouse tracking are on; a disabled item cannot become the active one,
            // and a triggered item neither flashes nor fades out.
            return hint != SH_Menu_AllowActiveAndDisabled;
        case SH_Menu_FlashTriggeredItem:
        case SH_Menu_FadeOutOnHide:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type != CT_MenuItem)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
            return {kRowPaddingX * 2, kDividerHeight};
        const QFontMetrics fm(item ? item->font : widget->font());
        const int textWidth = item ? fm.horizontalAdvance(shownLabel(labelPart(item->text))) : size.width();
        // QMenu adds the widest chord to every row; the gap before it, the chord column's trailing gutter and
        // a submenu's chevron are ours.
        const int chordGap = item && item->reservedShortcutWidth > 0 ? kChordGap + kChordGutter : 0;
        const int arrow =
            item && item->menuItemType == QStyleOptionMenuItem::SubMenu ? kChordGap + kArrowWidth : 0;
        // For example, a 60-pixel label in a menu with chords gives 16 + 12 + 6 + 60 + 42 + 8 =
        // 144, and QMenu adds the chord column on top.
        return {kRowPaddingX * 2 + kCheckSide + kCheckGap + textWidth + chordGap + arrow + kRowPaddingX,
                std::max(kRowHeight, fm.height() + 8)};
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // PE_FrameMenu draws nothing, so the whole background and its edge come from
        // paintFloatingPanel over the option's rectangle.
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            if (element == PE_FrameMenu)
                return;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QRectF bounds(option->rect);
            VazeGlassPainter::paintFloatingPanel(*painter, bounds, kRadius);
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuScroller) {
            drawScroller(option, painter);
            return;
        }
        // The empty area is left unpainted, so the panel shows through it.
        if (element == CE_MenuEmptyArea)
            return;
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        const QRect row = option->rect;
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            // The half-pixel offset puts the 1-pixel line on pixel centres, so antialiasing keeps
            // it sharp.
            const qreal y = row.center().y() + 0.5;
            painter->setPen(QPen(VazeGlassTokens::borderSubtle(), 1));
            painter->drawLine(QPointF(row.left() + kRowPaddingX, y), QPointF(row.right() - kRowPaddingX, y));
            painter->restore();
            return;
        }
        const bool enabled = option->state & State_Enabled;
        // A disabled row gets no highlight even while selected, and its ink is muted below.
        if ((option->state & State_Selected) && enabled)
            VazeGlassPainter::paintShape(*painter, QRectF(row), kRowRadius, VazeGlassTokens::surface3(),
                                         Qt::transparent);
        const QColor& ink = enabled ? VazeGlassTokens::textPrimary() : VazeGlassTokens::textMuted();
        // The check slot is placed as if the row ran left to right, and visualRect flips it in a
        // right-to-left row.
        const QRect check =
            visualRect(option->direction, row,
                       QRect(row.left() + kRowPaddingX, row.top() + (row.height() - kCheckSide) / 2,
                             kCheckSide, kCheckSide));
        if (item->checked)
            VazeSymbols::paint(*painter, u"checkmark", QRectF(check), ink);
        // Labels always start after the check column, even in rows with no check, so all labels
        // line up.
        const int textStart = kRowPaddingX + kCheckSide + kCheckGap;
        const QRect textRect =
            visualRect(option->direction, row, row.adjusted(textStart, 0, -kRowPaddingX, 0));
        painter->setFont(item->font);
        painter->setPen(ink);
        // The row's direction, not its first letter's: "العربية (Arabic)" starts on the leading edge, and
        // AlignLeft means the leading edge.
        painter->setLayoutDirection(option->direction);
        const QFontMetrics fm(item->font);
        QRect labelRect = textRect;
        const QString chord = chordPart(item->text).toString();
        // A submenu row shows a chevron and no chord, and its label stops the arrow's width plus a
        // gap before the trailing padding.
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
            const QRect arrow = visualRect(
                option->direction, row,
                QRect(row.right() - kRowPaddingX - kArrowWidth, row.top(), kArrowWidth, row.height()));
            drawChevron(painter, QRectF(arrow), option->direction == Qt::RightToLeft, ink);
            labelRect = visualRect(option->direction, row,
                                   row.adjusted(textStart, 0, -kRowPaddingX - kArrowWidth - kCheckGap, 0));
        } else if (!chord.isEmpty()) {
            // Every row's chord starts at the same place: the column QMenu reserved for the widest one.
            const int column = std::max(item->reservedShortcutWidth, fm.horizontalAdvance(chord));
            const QRect chordRect = visualRect(option->direction, row,
                                               QRect(row.right() - kRowPaddingX - kChordGutter - column + 1,
                                                     row.top(), column, row.height()));
            painter->setPen(enabled ? VazeGlassTokens::textSecondary() : VazeGlassTokens::textMuted());
            painter->drawText(chordRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, chord);
            painter->setPen(ink);
            labelRect =
                visualRect(option->direction, row,
                           row.adjusted(textStart, 0, -kRowPaddingX - kChordGutter - column - kCheckGap, 0));
        }
        painter->drawText(
            labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            fm.elidedText(shownLabel(labelPart(item->text)), Qt::ElideRight, labelRect.width()));
        painter->restore();
    }

private:
    static void drawChevron(QPainter* painter, const QRectF& area, bool pointsLeft, const QColor& ink) {
        const QPointF centre = area.center();
        // The chevron points away from the leading edge, right in left-to-right rows and left in
        // right-to-left ones, and is 8 pixels high and 4 wide.
        const qreal half = 4, run = pointsLeft ? -2 : 2;
        QPainterPath chevron;
        chevron.moveTo(centre.x() - run, centre.y() - half);
        chevron.lineTo(centre.x() + run, centre.y());
        chevron.lineTo(centre.x() - run, centre.y() + half);
        painter->setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(chevron);
    }

    static void drawScroller(const QStyleOption* option, QPainter* painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF area(option->rect);
        const bool down = option->state & State_DownArrow;
        const QPointF centre = area.center();
        // Points down for the lower scroller and up for the upper one, 8 pixels wide and 4 high.
        const qreal half = 4, rise = down ? 2 : -2;
        QPainterPath chevron;
        chevron.moveTo(centre.x() - half, centre.y() - rise);
        chevron.lineTo(centre.x(), centre.y() + rise);
        chevron.lineTo(centre.x() + half, centre.y() - rise);
        painter->setPen(
            QPen(VazeGlassTokens::textSecondary(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(chevron);
        painter->restore();
    }
};

} // namespace

VazeGlassMenu::VazeGlassMenu(QWidget* parent) : QMenu(parent) {
    auto* style = new GlassMenuStyle;
    // The menu is the style's parent, so the style is deleted with the menu.
    style->setParent(this);
    setStyle(style);
    // A translucent, frameless window without a system shadow leaves only the rounded panel
    // visible.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::NoDropShadowWindowHint);
    setFont(VazeFonts::system(13));
    setTextColor(this, VazeGlassTokens::textPrimary());
}

void VazeGlassMenu::showEvent(QShowEvent* event) {
    QMenu::showEvent(event);
    // Worked out again on each show: only the xcb platform with no compositing manager running
    // gets a mask.
    shaped_ = QGuiApplication::platformName() == QLatin1String("xcb") &&
              !VazeX11WindowHints::compositingManagerRunning();
    // Runs after the base showEvent, so the mask fits the size the menu is shown at.
    updateShape();
}

void VazeGlassMenu::resizeEvent(QResizeEvent* event) {
    QMenu::resizeEvent(event);
    // The mask is rebuilt for the new rectangle, so it keeps matching the panel.
    updateShape();
}

void VazeGlassMenu::updateShape() {
    if (!shaped_) {
        // When no mask is needed, any mask left from an earlier show is cleared, so the
        // translucent corners are drawn as painted.
        clearMask();
        return;
    }
    setMask(VazeGlassPainter::windowShape(QRectF(rect()), kRadius));
}

} // namespace VevoZov
