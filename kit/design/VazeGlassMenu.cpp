#include "design/VazeGlassMenu.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbols.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace VevoZov {

namespace {

constexpr qreal kRadius = 10;
constexpr int kPanelMargin = 5;
constexpr int kRowHeight = 24;
constexpr int kRowPaddingX = 8;
constexpr int kCheckSide = 12;
constexpr int kCheckGap = 6;
constexpr int kDividerHeight = 9;
constexpr int kScrollerHeight = 14;
constexpr qreal kRowRadius = 6;

// A menu floats over any window, not over the ground, so its glass lies on a dark base to stay legible.
QColor panelBase() {
    return QColor::fromRgbF(0.09f, 0.09f, 0.11f, 0.96f);
}

class GlassMenuStyle : public QProxyStyle {
public:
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
        const int textWidth = item ? fm.horizontalAdvance(item->text) : size.width();
        return {kRowPaddingX * 2 + kCheckSide + kCheckGap + textWidth + kRowPaddingX,
                std::max(kRowHeight, fm.height() + 8)};
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelMenu || element == PE_FrameMenu) {
            if (element == PE_FrameMenu)
                return;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QRectF bounds(option->rect);
            VazeGlassPainter::paintShape(*painter, bounds, kRadius, panelBase(), Qt::transparent);
            VazeGlassPainter::paintShape(*painter, bounds, kRadius, VazeGlassTokens::surface2(),
                                         VazeGlassTokens::borderSubtle());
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
            const qreal y = row.center().y() + 0.5;
            painter->setPen(QPen(VazeGlassTokens::borderSubtle(), 1));
            painter->drawLine(QPointF(row.left() + kRowPaddingX, y), QPointF(row.right() - kRowPaddingX, y));
            painter->restore();
            return;
        }
        const bool enabled = option->state & State_Enabled;
        if ((option->state & State_Selected) && enabled)
            VazeGlassPainter::paintShape(*painter, QRectF(row), kRowRadius, VazeGlassTokens::surface3(),
                                         Qt::transparent);
        const QColor& ink = enabled ? VazeGlassTokens::textPrimary() : VazeGlassTokens::textMuted();
        const QRect check =
            visualRect(option->direction, row,
                       QRect(row.left() + kRowPaddingX, row.top() + (row.height() - kCheckSide) / 2,
                             kCheckSide, kCheckSide));
        if (item->checked)
            VazeSymbols::paint(*painter, u"checkmark", QRectF(check), ink);
        const int textStart = kRowPaddingX + kCheckSide + kCheckGap;
        const QRect textRect =
            visualRect(option->direction, row, row.adjusted(textStart, 0, -kRowPaddingX, 0));
        painter->setFont(item->font);
        painter->setPen(ink);
        // The row's direction, not its first letter's: "العربية (Arabic)" starts on the leading edge, and
        // AlignLeft means the leading edge.
        painter->setLayoutDirection(option->direction);
        const QFontMetrics fm(item->font);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          fm.elidedText(item->text, Qt::ElideRight, textRect.width()));
        painter->restore();
    }

private:
    static void drawScroller(const QStyleOption* option, QPainter* painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF area(option->rect);
        const bool down = option->state & State_DownArrow;
        const QPointF centre = area.center();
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
    style->setParent(this);
    setStyle(style);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::NoDropShadowWindowHint);
    setFont(VazeFonts::system(13));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, VazeGlassTokens::textPrimary());
    colours.setColor(QPalette::Text, VazeGlassTokens::textPrimary());
    setPalette(colours);
}

} // namespace VevoZov
