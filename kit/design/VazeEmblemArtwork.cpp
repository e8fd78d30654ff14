/*
 * Shared dispatch for the emblem families: it checks the identity's family, asks that family's
 * lookup for a routine and runs it on the painter.
 */
#include "design/VazeEmblemArtwork.h"

namespace VevoZov {

bool vazeRunEmblemRoutine(VazeEmblemFamily family, VazeEmblemRoutine (*routineFor)(VazeAppIdentity),
                          VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone) {
    if (emblemFamily(identity) != family)
        return false;
    const VazeEmblemRoutine routine = routineFor(identity);
    if (!routine)
        return false;
    routine(painter, tone);
    return true;
}

} // namespace VevoZov
