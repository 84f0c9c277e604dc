#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// What the idle coins look like on the map: while the store fills, a coin
// rises now and then from every building that produces, and a heap of gold
// by the castle grows with the store's fill (gone when it is empty).
class coinRiseConstruction : public engine::Component {
public:
    engine::Ref<engine::GameObject> hoard; // scaled with the fill
    float hoardMinScale = 0.35f;           // the heap's size at the first coin
    float risePeriod = 2.5f;               // seconds between two coins of one building
    float riseHeight = 2.0f;               // world units a coin climbs
    float riseSeconds = 1.2f;
    engine::Vec3 riseFrom{0.0f, 1.5f, -3.0f}; // from a building's model origin
    engine::Color coinColor{0.95f, 0.76f, 0.19f, 1.0f};

    void update() override;

    // The heap's scale for a fill (0 hides it; a fill past full counts as full).
    float hoardScale(float fill) const;
    // Whether the store is still filling, so coins should rise.
    static bool producing();
    int coinsRisen() const { return m_risen; }

    static void describe(engine::TypeBuilder<coinRiseConstruction>& t);

private:
    void riseAt(const engine::Vec3& from);
    float m_clock = 0;
    int m_risen = 0;
};
