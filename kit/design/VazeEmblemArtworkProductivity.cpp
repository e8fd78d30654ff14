// The productivity family: list positions 0 to 26.
#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QPainter>

namespace VevoZov::VazeEmblemArtworkProductivity {

namespace {

using namespace VazeFlatDraw;

// A screwdriver crossed by a wrench; the band cleared under the crossing is 1.6 units wider than the
// wrench shaft on each side.
void drawVedeRirur(QPainter& painter, const VazeEmblemTone& tone) {
    stroke(painter, line({29, 29}, {71, 71}), 6.5, tone.accent());
    fillEllipse(painter, {23.5, 23.5, 11, 11}, tone.accent());
    stroke(painter, line({43, 57}, {57, 43}), 11, tone.cutout(1));
    stroke(painter, line({29, 71}, {66, 34}), 7.8, tone.primary());
    fillEllipse(painter, {56.5, 22.5, 21, 21}, tone.primary());
    // The jaw slot runs from the head's centre towards the upper right.
    painter.save();
    painter.translate(67, 33);
    painter.rotate(-45);
    fill(painter, roundedRect({2, -4.2, 12, 8.4}, 2), tone.cutout(1));
    painter.restore();
}

// One routine per identity of the family; the ones without artwork yet draw nothing.
VazeEmblemRoutine routineFor(VazeAppIdentity identity) {
    switch (identity) {
    case VazeAppIdentity::vedeRirur:
        return &drawVedeRirur;
    case VazeAppIdentity::vazeFocus:
    case VazeAppIdentity::noteLoom:
    case VazeAppIdentity::quillPad:
    case VazeAppIdentity::tallyBook:
    case VazeAppIdentity::slideMint:
    case VazeAppIdentity::planDeck:
    case VazeAppIdentity::vazeTask:
    case VazeAppIdentity::vazeMan:
    case VazeAppIdentity::vazeFlow:
    case VazeAppIdentity::vazeFind:
    case VazeAppIdentity::vazeRead:
    case VazeAppIdentity::vazeCanvas:
    case VazeAppIdentity::vazeDesign:
    case VazeAppIdentity::vazeMind:
    case VazeAppIdentity::vazeMail:
    case VazeAppIdentity::vazeSheet:
    case VazeAppIdentity::vazeGit:
    case VazeAppIdentity::vazeDB:
    case VazeAppIdentity::vazeCalendar:
    case VazeAppIdentity::vazeClip:
    case VazeAppIdentity::vazeSnippet:
    case VazeAppIdentity::vazeType:
    case VazeAppIdentity::vazeScan:
    case VazeAppIdentity::vazeTranslate:
    case VazeAppIdentity::vazeCalc:
    case VazeAppIdentity::vazeDraft:
    default:
        return nullptr;
    }
}

} // namespace

bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    return vazeRunEmblemRoutine(VazeEmblemFamily::productivity, &routineFor, identity, painter, tone);
}

} // namespace VevoZov::VazeEmblemArtworkProductivity
