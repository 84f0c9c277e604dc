#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A character's gun. The shooting animation calls `shooting` once per shot,
// as the shot leaves: a pooled bullet flies from the muzzle at `posTarget`.
class eventShooting : public engine::Component {
public:
    engine::Ref<engine::GameObject> posTarget;
    engine::Ref<engine::GameObject> posFirstBullet;
    engine::Ref<engine::AudioSource> audioShooting;

    void shooting();

    static void describe(engine::TypeBuilder<eventShooting>& t);

private:
    // Enemies (roadside, castle) fire enemy bullets; the crowd its own.
    bool shooterIsEnemy() const;
    void chooseNewTarget();
};
