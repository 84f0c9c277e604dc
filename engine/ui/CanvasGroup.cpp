/*
 * Combines the settings of the enabled canvas groups on an object and its ancestors. Nothing is
 * cached, so a changed group counts at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.op("setAlpha", &CanvasGroup::setAlpha).op("setInteractable", &CanvasGroup::setInteractable);
}

// Walks the groups without building lists: buttons ask every frame.
template <class F>
static void eachGroupUp(const GameObject& o, F&& fn) {
    // Starts at the object itself and visits each enabled group up to the root, without stopping
    // early.
    for (const GameObject* p = &o; p; p = p->parentObject())
        for (auto& c : p->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) fn(*g);
}

float CanvasGroup::alphaOf(const GameObject& o) {
    float a = 1.0f;
    // Each alpha is clamped before multiplying, so a group at 2 cannot undo a parent's 0.5; two
    // groups at 0.5 give 0.25.
    eachGroupUp(o, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& o) {
    bool ok = true;
    eachGroupUp(o, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::blocksRaycastsOf(const GameObject& o) {
    bool ok = true;
    eachGroupUp(o, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace engine
