#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/PoolObjectType.h"

// A straight shot: follows its target across the ground at the height it
// was fired, never past the aim point, and goes back to its pool on arrival
// or on hitting a character of the other side (leaving a blood splash).
class straightBullet : public engine::Component {
public:
    float speed = 0;
    engine::Ref<engine::GameObject> target;
    engine::Vec3 posTaget{0.0f};
    bool isMove = false;

    void onEnable() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<straightBullet>& t);

    // One flight step of `dt` seconds (the physics step).
    void step(float dt);

protected:
    straightBullet(PoolObjectType kind, const char* hitTag) : m_kind(kind), m_hitTag(hitTag) {}

private:
    void giveBack();

    PoolObjectType m_kind;
    const char* m_hitTag;
};

// Makes a blood splash at the first child of a hit character (or at it).
void splashBlood(engine::GameObject& hit);
