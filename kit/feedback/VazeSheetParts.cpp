#include "feedback/VazeSheetParts.h"

#include "design/VazeAppIdentity.h"
#include "design/VazeBrandMark.h"
#include "design/VazeColors.h"
#include "design/VazeElidingLabel.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeScrollBarStyle.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeSymbols.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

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

namespace {

QLabel* styled(QLabel* label, const QString& text, const QFont& font, const QColor& color,
               const QString& objectName) {
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    setTextColor(label, color);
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
    return styled(new VazeElidingLabel(parent), text, font, color, objectName);
}

QLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                      QWidget* parent) {
    return wrapping(plainLabel(text, font, color, objectName, parent));
}

namespace {

// QLabel lays a selectable text out in its text control's document, and puts that document back to word
// wrap whenever the text, font or alignment changed, at its next measure or paint. So each measure and
// paint first lets QLabel do that, then widens the wrap to break anywhere; a row's height, the lines
// painted and the selection all come from the same wrapped document. The hints are worked out here, since
// QLabel keeps those it measured at word wrap.
class WrapAnywhereLabel : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override {
        const int height = QLabel::heightForWidth(width);
        return breakAnywhere() ? QLabel::heightForWidth(width) : height;
    }
    QSize minimumSizeHint() const override {
        // One character a line at the narrowest.
        const QMargins margins = contentsMargins();
        const int width = fontMetrics().maxWidth() + margins.left() + margins.right();
        return {width, fontMetrics().height() + margins.top() + margins.bottom()};
    }
    QSize sizeHint() const override {
        const QMargins margins = contentsMargins();
        // A hint, not a measure of the whole text: its start is enough to say a long one wants a wide row.
        const int ideal =
            fontMetrics().horizontalAdvance(text().first(std::min<qsizetype>(text().size(), 200)));
        const int width =
            std::min(ideal, 80 * fontMetrics().averageCharWidth()) + margins.left() + margins.right() + 1;
        return {width, heightForWidth(width)};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The measure sets the document's width and puts it back; the relayouts ask for a repaint of
            // the label, which this paint is, so those requests are dropped instead of each starting the
            // next paint (a sheet with log rows repainted itself without end).
            auto* document = findChild<QTextDocument*>();
            const QSignalBlocker quiet(document ? document->documentLayout() : nullptr);
            QLabel::heightForWidth(width());
            breakAnywhere();
        }
        QLabel::paintEvent(event);
    }

private:
    // Whether the document was at another wrap.
    bool breakAnywhere() const {
        auto* document = findChild<QTextDocument*>();
        if (!document)
            return false;
        QTextOption option = document->defaultTextOption();
        if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere)
            return false;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
        return true;
    }
};

} // namespace

QLabel* wrapAnywhereLabel(const QString& text, const QFont& font, const QColor& color,
                          const QString& objectName, QWidget* parent) {
    auto* label = new WrapAnywhereLabel(parent);
    // Selectable, so the text lives in a document whose wrap can be widened.
    vazeSelectableText(label);
    return wrapping(styled(label, text, font, color, objectName));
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
    scroll->verticalScrollBar()->setStyleSheet(VazeScrollBarStyle::styleSheet(VazeGlassTokens::textMuted()));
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
    // Tab reaches it and Space or Return presses it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    VazeFocusRing::setShape(this, VazeGlassPainter::kCapsule);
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
