#pragma once

#include "design/VazeAppIdentity.h"
#include "design/VazeEmblemTone.h"

#include <cstdint>

class QPainter;

namespace VevoZov {

// The three artwork families, by list position: productivity 0–26, media 27–42, system and network 43–74.
enum class VazeEmblemFamily : std::uint8_t {
    productivity,
    media,
    systemNet
};

constexpr VazeEmblemFamily emblemFamily(VazeAppIdentity identity) {
    if (identity.index() <= 26)
        return VazeEmblemFamily::productivity;
    if (identity.index() <= 42)
        return VazeEmblemFamily::media;
    return VazeEmblemFamily::systemNet;
}

// One emblem's drawing routine: a painter already in emblem space, changed only inside save/restore.
using VazeEmblemRoutine = void (*)(QPainter&, const VazeEmblemTone&);

// Runs the routine when the identity belongs to the family and has one; false (nothing drawn) otherwise.
bool vazeRunEmblemRoutine(VazeEmblemFamily family, VazeEmblemRoutine (*routineFor)(VazeAppIdentity),
                          VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone);

// Each family answers true when it drew the identity's emblem; for other identities it leaves the painter
// untouched and answers false.
namespace VazeEmblemArtworkProductivity {
bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone);
}
// Every media identity but vazePlay, whose emblem the renderer's dispatch composes itself.
namespace VazeEmblemArtworkMedia {
bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone);
}
namespace VazeEmblemArtworkSystemNet {
bool draw(VazeAppIdentity identity, QPainter& painter, const VazeEmblemTone& tone);
}

} // namespace VevoZov
