/*
 * Keeps an integer in [minimum, maximum] behind a label and two step buttons. Clicks go through
 * step, which clamps, applies the value through setValue, and emits stepped only on a real change.
 * setValue clamps and disables whichever button would leave the range. setLabel sets the visible
 * text and the buttons' accessible description, and reserves a width so the buttons do not shift
 * as the number's digits change.
 */
#include "widgets/GlassStepper.h"

#include "widgets/GlassLabel.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

using VevoZov::VazeButton;

namespace {

// The upper bound, in pixels, on the width that setLabel reserves for the label.
constexpr int steadyWidthAtMost = 240;

} // namespace

GlassStepper::GlassStepper(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(std::max(minimum, maximum)), value_(minimum),
      label_(makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body),
                            VevoZov::VazeGlassTokens::textPrimary(), QStringLiteral("stepperLabel"), this)),
      decrement_(new VazeButton(QStringLiteral("\u2212"), VevoZov::VazeGlassButtonStyle{false}, this)),
      increment_(new VazeButton(QStringLiteral("+"), VevoZov::VazeGlassButtonStyle{false}, this)) {
    setObjectName(QStringLiteral("stepper"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::controlGap);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(VevoZov::VazeSpacing::xxs);
    decrement_->setObjectName(QStringLiteral("stepperDecrement"));
    increment_->setObjectName(QStringLiteral("stepperIncrement"));
    for (VazeButton* button : {decrement_, increment_}) {
        button->setLabelFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::stepperButton));
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    }
    row->addLayout(buttons);
    connect(decrement_, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(increment_, &QAbstractButton::clicked, this, [this] { step(1); });
    // Starting at the minimum disables the decrement button, and also the increment button when
    // the range is a single value.
    setValue(minimum);
}

void GlassStepper::setValue(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    decrement_->setEnabled(value_ > minimum_);
    increment_->setEnabled(value_ < maximum_);
}

void GlassStepper::setLabel(const QString& label) {
    label_->setText(label);
    // The label takes no focus: a reader on either button hears it, and hears it change with each step.
    for (VazeButton* button : {decrement_, increment_})
        if (button->accessibleDescription() != label)
            button->setAccessibleDescription(label);
    // As wide as the label with its number at the most digits, so the buttons stay put while it steps.
    const QString number = QString::number(value_);
    // The value is searched for from the right. For "Count 7" with maximum 12, "7" is found at 6
    // and replaced with two copies of the widest digit.
    const qsizetype at = label.lastIndexOf(number);
    // A label that does not show the current number reserves no width.
    if (at < 0)
        return;
    const QFontMetrics metrics = label_->fontMetrics();
    // The widest of the ten digits in this font stands in for every digit of the maximum.
    QChar widestDigit = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(digit);
    QString widest = label;
    widest.replace(at, number.size(), QString(QString::number(maximum_).size(), widestDigit));
    // A label too long for any row is cut instead, and need not hold still.
    label_->setMinimumWidth(std::min(
        steadyWidthAtMost, std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(label))));
}

void GlassStepper::setButtonNames(const QString& decrease, const QString& increase) {
    // Each change is announced to a screen reader: only real ones.
    if (decrement_->accessibleName() != decrease)
        decrement_->setAccessibleName(decrease);
    if (increment_->accessibleName() != increase)
        increment_->setAccessibleName(increase);
}

void GlassStepper::step(int by) {
    // A step past an end clamps to it. When the value is already at that end, nothing changes and
    // no signal is sent.
    const int next = std::clamp(value_ + by, minimum_, maximum_);
    if (next == value_)
        return;
    setValue(next);
    Q_EMIT stepped(value_);
}
