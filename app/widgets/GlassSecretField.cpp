/*
 * Pairs a masked line field with an eye toggle that switches the field between password echo and
 * normal echo. A click on the toggle flips revealed_ through setRevealed. applyRevealed keeps the
 * echo mode, symbol, active state, tooltip and accessible name in step, in the language that
 * setLabels supplies. An event filter swallows the cut shortcut while the field is masked, and
 * setText writes without emitting textEdited.
 */
#include "widgets/GlassSecretField.h"

#include "design/VazeAccessible.h"
#include "design/VazeButton.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeSpacing.h"
#include "localization/VazeLocalizationStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using VevoZov::VazeButton;
using VevoZov::VazeGlassButtonStyle;

GlassSecretField::GlassSecretField(const QFont& font, QWidget* parent)
    : QWidget(parent), field_(new QLineEdit(this)),
      toggle_(new VazeButton(QString(), VazeGlassButtonStyle{false}, this)) {
    setObjectName(QStringLiteral("secretField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::controlGap);

    field_->setObjectName(QStringLiteral("secretText"));
    field_->setMaxLength(maximumLength);
    VevoZov::vazeGlassInputField(field_, 7, 8, 4);
    field_->setFont(font);
    // Only the field's textEdited is forwarded, which Qt emits for user edits and not for setText.
    connect(field_, &QLineEdit::textEdited, this, &GlassSecretField::textEdited);
    field_->installEventFilter(this);
    row->addWidget(field_, 1);

    toggle_->setObjectName(QStringLiteral("secretToggle"));
    VevoZov::vazeSetActiveMeaning(toggle_, VevoZov::VazeActiveMeaning::toggle);
    // With TabFocus the toggle is reached by Tab, but a click on it does not take focus away from
    // the field.
    toggle_->setFocusPolicy(Qt::TabFocus);
    connect(toggle_, &QAbstractButton::clicked, this, [this] { setRevealed(!revealed_); });
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    // Runs once here so the field starts masked and the toggle shows its reveal label before any
    // setLabels call.
    applyRevealed();
}

QString GlassSecretField::text() const {
    return field_->text();
}

void GlassSecretField::setText(const QString& text) {
    // Skipping an equal text leaves the cursor and undo history in place. The blocker silences all
    // of the field's signals during the write.
    if (field_->text() == text)
        return;
    const QSignalBlocker blocker(field_);
    field_->setText(text);
}

// Qt's line field cuts a hidden text without copying it and keeps no step to take the cut back: a hidden
// secret is neither copied nor cut.
bool GlassSecretField::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the field that match the platform's Cut shortcut, and only while the
    // echo is not Normal, are eaten. Everything else goes on as usual.
    if (watched == field_ && event->type() == QEvent::KeyPress && field_->echoMode() != QLineEdit::Normal &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cut)) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GlassSecretField::setRevealed(bool revealed) {
    // An unchanged state does nothing, so repeated calls do not reapply the toggle's texts.
    if (revealed_ == revealed)
        return;
    revealed_ = revealed;
    applyRevealed();
}

void GlassSecretField::setLabels(const QString& fieldName, VevoZov::VazeLanguage language) {
    field_->setAccessibleName(fieldName);
    // The language is stored so later toggles keep using it, and applyRevealed relabels at once.
    language_ = language;
    applyRevealed();
}

void GlassSecretField::applyRevealed() {
    // Masked, the field also keeps the text from copy, cut and drag.
    field_->setEchoMode(revealed_ ? QLineEdit::Normal : QLineEdit::Password);
    toggle_->setSymbol(revealed_ ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    toggle_->setActive(revealed_);
    // The label names the action a click would take: hide when the text is revealed, show when it
    // is masked.
    const QString label = revealed_
                              ? VevoZov::vazeText(QStringLiteral("Hide secret"),
                                                  QStringLiteral("Anahtarı gizle"), std::nullopt, language_)
                              : VevoZov::vazeText(QStringLiteral("Show secret"),
                                                  QStringLiteral("Anahtarı göster"), std::nullopt, language_);
    toggle_->setToolTip(label);
    toggle_->setAccessibleName(label);
}
