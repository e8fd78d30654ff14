#pragma once

#include <QColor>

// The eleven shared colours of the glass look: surfaces, borders and text are white at an opacity, the
// status colours fixed sRGB. Each is created once, on first use from any thread, and shared.
namespace VevoZov::VazeGlassTokens {

// Fill of the glass card.
const QColor& surface1();
// Fill of an inactive glass button and of the glass input field.
const QColor& surface2();
// Fill of an active glass button.
const QColor& surface3();
// Border of the card, an inactive glass button, the input field and the toast.
const QColor& borderSubtle();
// Border of an active glass button.
const QColor& borderStrong();
const QColor& textPrimary();
const QColor& textSecondary();
const QColor& textMuted();
const QColor& success();
const QColor& warning();
const QColor& danger();

} // namespace VevoZov::VazeGlassTokens
