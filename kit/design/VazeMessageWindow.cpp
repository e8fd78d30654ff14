#include "design/VazeMessageWindow.h"

#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeDialogStyle.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace VevoZov {

namespace {

constexpr int kMargin = 20;
constexpr int kSpacing = 14;
constexpr int kSymbolSize = 28;
constexpr int kTextWidth = 320;

QLabel* textLabel(const QString& text, VazeTextStyle style, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(VazeFonts::font(style));
    label->setFixedWidth(kTextWidth);
    setTextColor(label, color);
    return label;
}

bool closesTheWindow(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

VazeMessageWindow::VazeMessageWindow(const QString& title, const QString& heading, const QString& detail,
                                     const QString& buttonText, QWidget* parent)
    : QDialog(parent) {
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
void VazeMessageWindow::keyPressEvent(QKeyEvent* event) {
    if (!closesTheWindow(event->key())) {
        QDialog::keyPressEvent(event);
        return;
    }
    const bool repeat = event->isAutoRepeat() || (event->key() == releasedKey_ && event->timestamp() != 0 &&
                                                  event->timestamp() == releasedAt_);
    if (!repeat)
        pressedKey_ = event->key();
    event->accept();
}

void VazeMessageWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!closesTheWindow(event->key())) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    event->accept();
    releasedKey_ = event->key();
    releasedAt_ = event->timestamp();
    if (event->isAutoRepeat() || event->key() != std::exchange(pressedKey_, 0))
        return;
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        button_->click();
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
