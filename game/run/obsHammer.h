#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// A hammer that slams down with a bounce and lifts again, on its pivot.
class obsHammer : public engine::Component {
public:
    engine::Ref<engine::GameObject> pivotHammer;
    engine::Vec3 vectorRotateDown{0.0f}; // local Euler degrees
    engine::Vec3 vectorRotateUp{0.0f};

    void start() override { down(); }
    void onDisable() override;

    static void describe(engine::TypeBuilder<obsHammer>& t);

private:
    void down();
    void up();
};
