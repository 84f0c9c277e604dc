#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/SingleInstance.h"

// The run HUD: level caption, a bar that fills as the crowd nears the end of
// the track, and the key slots. Showing it starts the run and the follow camera.
class eventPanelGamePlay : public engine::Component {
public:
    static inline engine::InstanceSlot<eventPanelGamePlay> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::Image> imgProcessLevel;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::GameObject> parentKey; // children in order are the key slots, each with an image
    engine::SpriteName sprKeyOpen;
    engine::SpriteName sprKeyLock;

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Redraws the key slots from infoPlayer.key.
    void updatekey();

    // The start distance captured when the panel was last shown (tests, reports).
    float startDistance() const { return distance; }

    static void describe(engine::TypeBuilder<eventPanelGamePlay>& t);

private:
    void processLevel();

    engine::Ref<engine::GameObject> posStart;
    engine::Ref<engine::GameObject> posEnd;
    float distance = 0;
};
