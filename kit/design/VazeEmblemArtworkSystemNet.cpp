// The system and network family: list positions 43 to 74.
#include "design/VazeEmblemArtwork.h"
#include "design/VazeFlatDraw.h"

#include <QPainter>

namespace VevoZov::VazeEmblemArtworkSystemNet {

namespace {

// One routine per identity of the family; the ones without artwork yet draw nothing.
VazeEmblemRoutine routineFor(VazeAppIdentity identity) {
    switch (identity) {
    case VazeAppIdentity::vazeKill:
    case VazeAppIdentity::vazeRAM:
    case VazeAppIdentity::vazePulse:
    case VazeAppIdentity::vazeNet:
    case VazeAppIdentity::vazeClean:
    case VazeAppIdentity::vazeWake:
    case VazeAppIdentity::vazeVolt:
    case VazeAppIdentity::vazeBeam:
    case VazeAppIdentity::vazeNotch:
    case VazeAppIdentity::vazeTweak:
    case VazeAppIdentity::vazeTorrent:
    case VazeAppIdentity::vazeDownloader:
    case VazeAppIdentity::vazeProxy:
    case VazeAppIdentity::vazeTerm:
    case VazeAppIdentity::vazeTor:
    case VazeAppIdentity::vazeDNS:
    case VazeAppIdentity::vazeLink:
    case VazeAppIdentity::vazeServe:
    case VazeAppIdentity::vazePass:
    case VazeAppIdentity::vazeContainer:
    case VazeAppIdentity::vazeDisk:
    case VazeAppIdentity::vazeWall:
    case VazeAppIdentity::vazeVM:
    case VazeAppIdentity::vazePhone:
    case VazeAppIdentity::vazeRescue:
    case VazeAppIdentity::vazeSMART:
    case VazeAppIdentity::vazeVPN:
    case VazeAppIdentity::vazeFinder:
    case VazeAppIdentity::vazeBackup:
    case VazeAppIdentity::vazeSync:
    case VazeAppIdentity::vazePort:
    case VazeAppIdentity::vazeFan:
    default:
        return nullptr;
    }
}

} // namespace

bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    return vazeRunEmblemRoutine(VazeEmblemFamily::systemNet, &routineFor, identity, painter, tone);
}

} // namespace VevoZov::VazeEmblemArtworkSystemNet
