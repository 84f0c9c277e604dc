#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// A ball that swells and shrinks on its own transform, with a pause between.
class obsBallScale : public engine::Component {
public:
    void start() override { grow(); }
    void onDisable() override;

    static void describe(engine::TypeBuilder<obsBallScale>&) {}

private:
    void grow();
    void shrink();
};
