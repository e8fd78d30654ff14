#pragma once

#include <QColor>

// The shared colours of the glass look: surfaces, borders and text are white at an opacity, wells and
// shadows black at an opacity, the status colours fixed sRGB. Each is created once, on first use from any
// thread, and shared.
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

// Wells, the dark grounds sunk into glass, from the faintest to the deepest. Neighbours stay apart on
// purpose: each is the exact shade of the places that use it.
// Rows that need no attention, and the sidebar's ground.
const QColor& wellFaint();
// The segmented picker's track.
const QColor& wellPicker();
// The sidebar's search capsule.
const QColor& wellField();
// A row of results: copy rows, next runs, matches, suggestions.
const QColor& wellRow();
// Under an editor.
const QColor& wellEditor();
// Under an output.
const QColor& wellOutput();
// A plate waiting for its picture (the QR code before there is one).
const QColor& wellPlaceholder();

// The shadow under a slider's knob.
const QColor& shadowKnob();
// The dark edge on both sides of the focus ring's line: it keeps the line 3:1 apart from anything beside,
// white too.
const QColor& focusRingHalo();

// How much of a control shows while it cannot be used.
inline constexpr qreal unavailableOpacity = 0.45;

// The header's Paste & Detect button while it has no suggestion: its title, its symbol and its key hint.
const QColor& inkOnIdleHeaderButton();
const QColor& symbolOnIdleHeaderButton();
const QColor& hintOnIdleHeaderButton();

} // namespace VevoZov::VazeGlassTokens
