#pragma once
// What many panels do the same way: a button's click sound, a part shown or hidden.
// One definition here, so files built together never define them twice.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/SoundManager.h"

namespace panelHelpers {

inline void click() {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
}

inline void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

} // namespace panelHelpers
