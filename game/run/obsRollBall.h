#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// A ball that rolls once along three points when the first crowd member
// enters its trigger, and is gone after the roll.
class obsRollBall : public engine::Component {
public:
    static constexpr float kRollSeconds = 3.0f;
    static constexpr int kPathPoints = 3;

    engine::Ref<engine::GameObject> ball;
    std::vector<engine::Ref<engine::GameObject>> pathTransform; // exactly three

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    bool rolling() const { return isRoll; }

    static void describe(engine::TypeBuilder<obsRollBall>& t);

private:
    std::vector<engine::Vec3> path; // world positions of pathTransform, in order
    bool isRoll = false;
};
