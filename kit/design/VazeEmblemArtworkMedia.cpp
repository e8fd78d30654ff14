// The media family: list positions 27 to 42.
#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QPainter>

namespace VevoZov::VazeEmblemArtworkMedia {

namespace {

// One routine per identity of the family; the ones without artwork yet draw nothing.
VazeEmblemRoutine routineFor(VazeAppIdentity identity) {
    switch (identity) {
    case VazeAppIdentity::vazeCam:
    case VazeAppIdentity::vazeVoice:
    case VazeAppIdentity::vazeMusic:
    case VazeAppIdentity::vazeWave:
    case VazeAppIdentity::vazeMixer:
    case VazeAppIdentity::vazePhoto:
    case VazeAppIdentity::vazeRadio:
    case VazeAppIdentity::vazeCast:
    case VazeAppIdentity::vazeFrame:
    case VazeAppIdentity::vazeStream:
    case VazeAppIdentity::vazeTune:
    case VazeAppIdentity::vazeGallery:
    case VazeAppIdentity::vazeRecord:
    case VazeAppIdentity::vazeLyric:
    case VazeAppIdentity::vazeBooth:
    default:
        return nullptr;
    }
}

} // namespace

bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    return vazeRunEmblemRoutine(VazeEmblemFamily::media, &routineFor, identity, painter, tone);
}

} // namespace VevoZov::VazeEmblemArtworkMedia
