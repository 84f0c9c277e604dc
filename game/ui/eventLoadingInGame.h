#pragma once
#include <memory>

#include "engine/content/SceneLoadOperation.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Text.h"

// The loading panel of the run scene and of the construction scene: fills
// its bar over timeLoading seconds, then switches scenes or returns to the
// main panel.
class eventLoadingInGame : public engine::Component {
public:
    static inline engine::InstanceSlot<eventLoadingInGame> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::Image> imgBar;
    float timeLoading = 1.0f;
    float fillAmount = 0; // fill added per frame, fixed on the first frame
    std::shared_ptr<engine::SceneLoadOperation> operation;
    // Shown for a moment, outside the loading panel, when a scene cannot be loaded.
    engine::Ref<engine::Text> txtMessage;

    void awake() override;
    // A bar full from an earlier use starts from empty again.
    void onEnable() override;

    // With isLoadSceneConstruction or isLoadSceneGamePlay the scene loads in
    // the background and switches once the bar is full; with neither, the
    // main panel shows. Run it on the caller's component (it outlives the panel).
    engine::Routine runAniLoading(bool isLoadSceneConstruction, bool isLoadSceneGamePlay);

    // The bar's fill now (the image's, or the bar's own without an image).
    float barFill() const;

    static void describe(engine::TypeBuilder<eventLoadingInGame>& t);

private:
    void setBarFill(float v);
    void backToWhereItCameFrom();
    float m_fill = 0;
};
