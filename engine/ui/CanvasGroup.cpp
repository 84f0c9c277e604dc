#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.op("setAlpha", &CanvasGroup::setAlpha).op("setInteractable", &CanvasGroup::setInteractable);
}

float CanvasGroup::alphaOf(const GameObject& o) {
    float a = 1.0f;
    for (const GameObject* p = &o; p; p = p->parentObject())
        for (auto* g : p->getComponents<CanvasGroup>())
            if (g->enabled()) a *= std::clamp(g->alpha, 0.0f, 1.0f);
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parentObject())
        for (auto* g : p->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::blocksRaycastsOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parentObject())
        for (auto* g : p->getComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

} // namespace engine
