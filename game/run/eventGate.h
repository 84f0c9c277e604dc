#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// The castle gate's hit box. Once the crowd has marched up and shoots at it
// (GameManager.isDestroyGate), the first shot starts the castle's win.
class eventGate : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    bool destroyed() const { return isDestroy; }

    static void describe(engine::TypeBuilder<eventGate>& t);

private:
    bool isDestroy = false;
};
