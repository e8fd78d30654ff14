#pragma once

#include <cstdint>

namespace VevoZov {

// The studio's named text styles, each one family, pixel size and weight (VazeFonts::font builds them,
// its table lists the values).
// Styles shared by several places are named by role; a style only one place uses is named by that place.
enum class VazeTextStyle : std::uint8_t {
    // The system font.
    popoverSection,
    sidebarSection,
    colourFieldCaption,
    small,
    statLabel,
    label,
    sectionHeading,
    secondary,
    buttonSmall,
    caption,
    body,
    bodyMedium,
    bodyStrong,
    control,
    controlSelected,
    cronMessage,
    stepperButton,
    previewBody,
    popoverTitle,
    brandTitle,
    toolTitle,
    cronDescription,
    previewHeading,
    // The monospaced font.
    colourChip,
    hint,
    chordHint,
    regexRange,
    chord,
    cronGuide,
    regexIndex,
    regexFlag,
    caseName,
    cronRunNumber,
    codeSmall,
    codeStrong,
    code,
    cronRunDate,
    regexGroup,
    regexPattern,
    passwordLength,
    numberField,
    timestampField,
    cronField,
    regexSlash,
    password,
    contrastRatio,
};

} // namespace VevoZov
