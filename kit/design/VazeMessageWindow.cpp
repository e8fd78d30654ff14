#include "design/VazeMessageWindow.h"

#include "design/VazeAccessible.h"
#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeDialogStyle.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeTextAccessible.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace VevoZov {

namespace {

constexpr int kMargin = 20;
constexpr int kSpacing = 14;
constexpr int kSymbolSize = 28;
constexpr int kTextWidth = 320;

// Plain text laid out in the label's own direction, the studio language's, whatever script the text starts
// with: a QLabel takes its direction from the text's first strong letter, so an Arabic sentence that opens
// with the studio's Latin name would read left to right, aligned left. Wrapped at the label's width, each
// line starting at the direction's side; one layout paints it, sizes it and tells a reader where each
// character stands.
class DirectedText final : public QLabel, public VazeLaidOutLabel {
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        QTextLayout layout;
        return layOut(layout, width - margins.left() - margins.right()) + margins.top() + margins.bottom();
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    QRect characterBox(int offset) const override {
        if (offset < 0 || offset >= text().size())
            return {};
        QTextLayout layout;
        layOut(layout, contentsRect().width());
        const QTextLine line = layout.lineForTextPosition(offset);
        if (!line.isValid())
            return {};
        // Both edges of the character itself, in the direction of its own run.
        int at = offset;
        const qreal from = line.cursorToX(&at, QTextLine::Leading);
        at = offset;
        const qreal to = line.cursorToX(&at, QTextLine::Trailing);
        const QRectF box(std::min(from, to), line.y(), std::max(std::abs(to - from), 1.0), line.height());
        return box.translated(contentsRect().topLeft()).toAlignedRect();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        QTextLayout layout;
        layOut(layout, contentsRect().width());
        layout.draw(&painter, contentsRect().topLeft());
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange)
            update();
        QLabel::changeEvent(event);
    }

private:
    // Lays the text out in lines of at most `width`; the height they take.
    int layOut(QTextLayout& layout, int width) const {
        QString shown = text();
        shown.replace(u'\n', QChar::LineSeparator);
        layout.setText(shown);
        layout.setFont(font());
        QTextOption option(Qt::AlignAbsolute |
                           (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        option.setTextDirection(layoutDirection());
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return static_cast<int>(std::ceil(height));
    }
};

QLabel* textLabel(const QString& text, VazeTextStyle style, const QColor& color, QWidget* parent) {
    auto* label = new DirectedText(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(VazeFonts::font(style));
    label->setFixedWidth(kTextWidth);
    setTextColor(label, color);
    return label;
}

// Return and Enter press the button through the window, Space and Select through the button itself.
bool closesTheWindow(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space ||
           key == Qt::Key_Select;
}

} // namespace

VazeMessageWindow::VazeMessageWindow(const QString& title, const QString& heading, const QString& detail,
                                     const QString& buttonText, QWidget* parent)
    : QDialog(parent) {
    // Before the texts are set: setting one asks for its label's interface, which stays.
    vazeInstallAccessibility();
    setObjectName(QStringLiteral("messageWindow"));
    setWindowTitle(title);
    VazeDialogStyle::apply(this);

    auto* symbol = new VazeSymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), kSymbolSize,
                                       VazeGlassTokens::warning());
    heading_ = textLabel(heading, VazeTextStyle::bodyStrong, VazeGlassTokens::textPrimary(), this);
    heading_->setObjectName(QStringLiteral("messageHeading"));
    detail_ = textLabel(detail, VazeTextStyle::secondary, VazeGlassTokens::textSecondary(), this);
    detail_->setObjectName(QStringLiteral("messageDetail"));
    detail_->setVisible(!detail.isEmpty());
    button_ = new VazeButton(buttonText, VazePrimaryButtonStyle{}, this);
    button_->setObjectName(QStringLiteral("messageButton"));
    VazeFocusRing::leaveReturnTo(button_);
    button_->setFocus();
    // The focused button would take Space and Select itself and click at any release of them.
    button_->installEventFilter(this);
    connect(button_, &QAbstractButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(heading_);
    texts->addWidget(detail_);
    texts->addSpacing(kSpacing);
    texts->addWidget(button_, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addLayout(texts);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setAccessibleName(heading);
}

// The press is only noted: a key that was down before the window came reaches it as auto-repeats alone, and
// its release without a press of the window's own does nothing. X sends a repeat as a release and a press
// with one timestamp; Qt marks them only when the press has already arrived as it reads the release, so the
// timestamp tells the rest.
bool VazeMessageWindow::takeKey(QKeyEvent* event) {
    if (!closesTheWindow(event->key()))
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        const bool repeat =
            event->isAutoRepeat() ||
            (event->key() == releasedKey_ && event->timestamp() != 0 && event->timestamp() == releasedAt_);
        if (!repeat)
            pressedKey_ = event->key();
        return true;
    }
    releasedKey_ = event->key();
    releasedAt_ = event->timestamp();
    if (event->isAutoRepeat() || event->key() != std::exchange(pressedKey_, 0))
        return true;
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        button_->click();
    return true;
}

void VazeMessageWindow::keyPressEvent(QKeyEvent* event) {
    if (!takeKey(event))
        QDialog::keyPressEvent(event);
}

void VazeMessageWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!takeKey(event))
        QDialog::keyReleaseEvent(event);
}

bool VazeMessageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return takeKey(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// A press whose release goes to another window is not this one's any more.
void VazeMessageWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        pressedKey_ = 0;
    QDialog::changeEvent(event);
}

QString VazeMessageWindow::heading() const {
    return heading_->text();
}

QString VazeMessageWindow::detail() const {
    return detail_->text();
}

} // namespace VevoZov
