#pragma once

// The shared widgets of the tool views, one header each; the views include what they use.
#include "tools/GlassCheckBox.h"
#include "tools/ToolTitles.h"
#include "widgets/GlassCaption.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassWell.h"
#include "widgets/StatPill.h"
#include "widgets/StatusBadgePill.h"
#include "widgets/StudioPalette.h"
#include "widgets/ToolHoverState.h"
#include "widgets/VedeRirurVersionPill.h"

#include "design/VazeScrollBarStyle.h"
#include "foundation/VazeUtf8.h"

#include <string_view>

// The old names, until every view calls the kit's pieces itself.
inline QString catalogText(std::string_view text) {
    return VevoZov::fromUtf8(text);
}
inline QString glassScrollBarStyleSheet() {
    return VevoZov::VazeScrollBarStyle::styleSheet();
}
