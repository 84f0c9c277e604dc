#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

namespace engine {

// Fades and switches off a whole UI subtree: alpha multiplies every graphic
// below; with interactable off no button below takes presses; with
// blocksRaycasts off nothing below is hit (presses fall through).
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void describe(TypeBuilder<CanvasGroup>& t);

    void setAlpha(float a) { alpha = a; }
    void setInteractable(bool v) { interactable = v; }

    // Of the enabled groups on this object and above it (up to the root).
    static float alphaOf(const GameObject& o);
    static bool allowsInteraction(const GameObject& o);
    static bool blocksRaycastsOf(const GameObject& o);
};

} // namespace engine
