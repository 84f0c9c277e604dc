#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// A trigger on the track before the castle or the chest. The approach
// trigger (isBattleFirst) hands the crowd to the battle mover, which carries
// it to its battle line; the battle trigger lines both sides up and starts
// the siege.
class startBattle : public engine::Component {
public:
    bool isBattleFirst = false;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<startBattle>& t);

private:
    bool m_done = false; // contacts gathered in the same step as the first one do nothing
};
