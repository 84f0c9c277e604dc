#pragma once
#include <iterator>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

// What a piece of the track is, for whoever reads the track without playing
// it (the bot, the level table, the content checks): said once on the
// piece's prefab instead of in lists of prefab names.
enum class trackPieceKind {
    Hazard = 0,  // kills on contact and stays put
    Machine = 1, // a moving part or a trap set off by a button
    Pad = 2,     // a boost or jump pad
    Pickup = 3,  // a key, a gift box, bonus coins
};

constexpr engine::EnumName<trackPieceKind> kTrackPieceKindNames[] = {
    {trackPieceKind::Hazard, "Hazard"},
    {trackPieceKind::Machine, "Machine"},
    {trackPieceKind::Pad, "Pad"},
    {trackPieceKind::Pickup, "Pickup"},
};
static_assert(engine::enumIsDense(kTrackPieceKindNames));

class trackPiece : public engine::Component {
public:
    trackPieceKind kind = trackPieceKind::Hazard;
    // The part that only notices the crowd coming and sets the machine off
    // (a rolling ball's start line): it harms no one. Null when none.
    engine::Ref<engine::GameObject> sensor;

    bool isSensor(const engine::GameObject& o) const { return sensor.get() == &o; }

    // The piece `o` belongs to: the nearest trackPiece at or above it; null off the track.
    static trackPiece* of(engine::GameObject& o);

    static void describe(engine::TypeBuilder<trackPiece>& t) {
        t.field("kind", &trackPiece::kind).field("sensor", &trackPiece::sensor);
    }
};
