#include "design/VazeGlassToolTip.h"

#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "platform/VazeX11WindowHints.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace VevoZov {

namespace {

// Long enough to read a sentence; Qt's own box stays about as long.
constexpr int shownMilliseconds = 10000;
// Below and beside the pointer, clear of its arrow.
constexpr QPoint pointerOffset{2, 18};

// Made for a showing and gone with its hiding, so none outlives the application.
QPointer<VazeGlassToolTip>& instance() {
    static QPointer<VazeGlassToolTip> tip;
    return tip;
}

// Watches the whole application: tooltip requests, and what ends a shown tooltip.
class ToolTipFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ToolTip: {
            if (!watched->isWidgetType())
                return false;
            // The first widget up to its window that has a tooltip, as Qt looks for one.
            for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
                if (!widget->toolTip().isEmpty()) {
                    VazeGlassToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                               widget->toolTip(), widget);
                    return true;
                }
                if (widget->isWindow())
                    break;
            }
            VazeGlassToolTip::hideText();
            return false;
        }
        case QEvent::Leave:
        case QEvent::Hide:
            if (VazeGlassToolTip* tip = VazeGlassToolTip::shown(); tip && tip->owner() == watched)
                VazeGlassToolTip::hideText();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            VazeGlassToolTip::hideText();
            return false;
        default:
            return false;
        }
    }
};

} // namespace

namespace {

// A word wider than `widest` in pieces no wider, each ending before a whole character.
QStringList piecesWithin(const QString& word, const QFontMetrics& metrics, int widest) {
    QStringList pieces;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    qsizetype end = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next != -1; next = graphemes.toNextBoundary()) {
        if (end > start && metrics.horizontalAdvance(word.mid(start, next - start)) > widest) {
            pieces.append(word.mid(start, end - start));
            start = end;
        }
        end = next;
    }
    pieces.append(word.mid(start));
    return pieces;
}

} // namespace

QString VazeGlassToolTip::wrappedAtSpaces(const QString& text, const QFontMetrics& metrics, int width,
                                          int widest) {
    QString wrapped;
    wrapped.reserve(text.size());
    const QStringList paragraphs = text.split(u'\n');
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            wrapped += u'\n';
        // A line ends at a space: a path or an identifier stays whole, wider than the width if it must, and
        // is broken between characters only where it would pass the widest line there is room for.
        QString line;
        for (const QString& whole : paragraphs[p].split(u' ')) {
            const QStringList pieces = metrics.horizontalAdvance(whole) > widest
                                           ? piecesWithin(whole, metrics, widest)
                                           : QStringList{whole};
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                const QString& word = pieces[i];
                if (i == 0 && (line.isEmpty() || metrics.horizontalAdvance(line + u' ' + word) <= width)) {
                    line += line.isEmpty() ? word : u' ' + word;
                    continue;
                }
                wrapped += line + u'\n';
                line = word;
            }
        }
        wrapped += line;
    }
    return wrapped;
}

QString VazeGlassToolTip::shownHead(const QString& text) {
    qsizetype end = std::min(text.size(), maximumShownCharacters);
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < end; ++i)
        if (text[i] == u'\n' && ++breaks == maximumShownLines) {
            end = i;
            break;
        }
    if (end == text.size())
        return text;
    // Back to the start of a whole character (a surrogate pair, a letter and its marks), found in a
    // piece just past the cut: the finder reads all it is given.
    const QString piece = text.first(std::min(text.size(), end + 32));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    graphemes.setPosition(end);
    if (!graphemes.isAtBoundary())
        end = std::max<qsizetype>(0, graphemes.toPreviousBoundary());
    return piece.first(end) + QChar(0x2026);
}

void VazeGlassToolTip::install() {
    static ToolTipFilter* filter = nullptr;
    if (filter)
        return;
    filter = new ToolTipFilter(qApp);
    qApp->installEventFilter(filter);
}

VazeGlassToolTip* VazeGlassToolTip::shown() {
    VazeGlassToolTip* tip = instance();
    return tip && tip->isVisible() ? tip : nullptr;
}

void VazeGlassToolTip::showText(const QPoint& globalPos, const QString& text, QWidget* owner) {
    if (text.isEmpty()) {
        hideText();
        return;
    }
    if (!instance())
        instance() = new VazeGlassToolTip;
    instance()->present(globalPos, text, owner);
}

void VazeGlassToolTip::hideText() {
    if (VazeGlassToolTip* tip = instance()) {
        instance() = nullptr;
        tip->expiry_.stop();
        tip->hide();
        tip->deleteLater();
    }
}

VazeGlassToolTip::VazeGlassToolTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      label_(new QLabel(this)) {
    setObjectName(QStringLiteral("glassToolTip"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setObjectName(QStringLiteral("glassToolTipText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(VazeFonts::system(12));
    setTextColor(label_, VazeGlassTokens::textPrimary());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 5, 9, 6);
    layout->addWidget(label_);
    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, &VazeGlassToolTip::hideText);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &VazeGlassToolTip::hideText);
}

QString VazeGlassToolTip::text() const {
    return text_;
}

void VazeGlassToolTip::present(const QPoint& globalPos, const QString& text, QWidget* owner) {
    owner_ = owner;
    shaped_ = QGuiApplication::platformName() == QLatin1String("xcb") &&
              !VazeX11WindowHints::compositingManagerRunning();
    const Qt::LayoutDirection direction =
        owner ? owner->layoutDirection() : QGuiApplication::layoutDirection();
    setLayoutDirection(direction);
    text_ = text;
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    // One line where it fits, else broken at spaces within the readable width, and never wider than the
    // screen.
    const QFontMetrics metrics = label_->fontMetrics();
    const QMargins margins = layout()->contentsMargins();
    const int widest = std::max(1, room.width() - margins.left() - margins.right() - 1);
    const QString shown = wrappedAtSpaces(shownHead(text), metrics, maximumTextWidth, widest);
    label_->setWordWrap(false);
    label_->setText(shown);
    int widestLine = 0;
    for (const QString& line : shown.split(u'\n'))
        widestLine = std::max(widestLine, metrics.horizontalAdvance(line));
    label_->setFixedWidth(widestLine + 1);
    adjustSize();

    QPoint at = direction == Qt::RightToLeft
                    ? QPoint(globalPos.x() - pointerOffset.x() - width(), globalPos.y() + pointerOffset.y())
                    : globalPos + pointerOffset;
    // Above the pointer where there is no room below it; always inside the screen.
    if (at.y() + height() > room.bottom())
        at.setY(globalPos.y() - 4 - height());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
    move(at);

    show();
    raise();
    update();
    expiry_.start(shownMilliseconds);
}

void VazeGlassToolTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VazeGlassPainter::paintFloatingPanel(painter, QRectF(rect()), cornerRadius);
}

void VazeGlassToolTip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Where no compositing manager shows transparent pixels, the window is cut to the panel's shape.
    if (shaped_)
        setMask(VazeGlassPainter::windowShape(QRectF(rect()), cornerRadius));
    else
        clearMask();
}

} // namespace VevoZov
