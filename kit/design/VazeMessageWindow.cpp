#include "design/VazeMessageWindow.h"

#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeDialogStyle.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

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

void VazeMessageWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        button_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString VazeMessageWindow::heading() const {
    return heading_->text();
}

QString VazeMessageWindow::detail() const {
    return detail_->text();
}

} // namespace VevoZov
