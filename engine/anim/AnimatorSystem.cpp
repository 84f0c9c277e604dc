/*
 * Keeps a flat list of animator pointers, each animator storing its own slot number, and advances
 * them in list order once per animate call. Withdrawing only nulls a slot; the gaps are closed at
 * the end of animate, which renumbers the animators that remain. Controllers are cached by name
 * beside that list, failed loads included.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::filesystem::path& defaultRoot() {
    static std::filesystem::path root = "content";
    return root;
}
} // namespace

AnimatorSystem::AnimatorSystem(World& world) : m_world(world) { m_animators.reserve(256); }

AnimatorSystem::~AnimatorSystem() {
    // Animators that outlive the system are left marked as not enrolled, with no slot number into
    // a list that is gone.
    for (auto* a : m_animators)
        if (a) a->m_systemIndex = -1;
}

AnimatorSystem& AnimatorSystem::of(World& world) { return world.system<AnimatorSystem>(); }

void AnimatorSystem::setDefaultContentRoot(std::filesystem::path root) { defaultRoot() = std::move(root); }
const std::filesystem::path& AnimatorSystem::defaultContentRoot() { return defaultRoot(); }

std::filesystem::path AnimatorSystem::contentRoot() const {
    if (!m_root.empty()) return m_root;
    if (const Content* content = m_world.findSystem<Content>()) return content->contentDir();
    return defaultRoot();
}

std::shared_ptr<const AnimatorController> AnimatorSystem::controller(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = m_controllers.find(name); it != m_controllers.end()) return it->second;
    ContentProblems problems;
    std::shared_ptr<const AnimatorController> c = AnimatorController::load(contentRoot() / "anim" / (name + ".json"), problems);
    for (const auto& p : problems) Log::error("animator controller \"" + name + "\": " + p.text());
    m_controllers.emplace(name, c); // a failure is kept too, so it is reported once
    return c;
}

void AnimatorSystem::addController(std::shared_ptr<const AnimatorController> c) {
    // Replaces an entry already held under that name, even a null left by a failed load.
    if (c) m_controllers[c->name()] = std::move(c);
}

void AnimatorSystem::enroll(Animator* a) {
    if (a->m_systemIndex >= 0) return;
    a->m_systemIndex = static_cast<int>(m_animators.size());
    m_animators.push_back(a);
}

void AnimatorSystem::withdraw(Animator* a) {
    const int i = a->m_systemIndex;
    if (i < 0 || i >= static_cast<int>(m_animators.size()) || m_animators[i] != a) return;
    a->m_systemIndex = -1;
    m_animators[i] = nullptr; // compacted after the step, so a step in progress keeps its places
    ++m_holes;
    // Outside a step, a negative dt steps nothing and just closes the gap at once.
    if (!m_stepping) animate(-1);
}

void AnimatorSystem::animate(double dt) {
    if (dt >= 0) {
        m_stepping = true;
        const float scaled = static_cast<float>(dt);
        const float unscaled = m_world.unscaledDeltaTime();
        // Goes by index and rereads the size because a step may enroll animators: push_back can
        // move the storage, and the newcomers are stepped in this same pass.
        for (size_t k = 0; k < m_animators.size(); ++k) {
            Animator* a = m_animators[k];
            if (!a || !a->isActiveAndEnabled()) continue;
            a->m_undrawn = !m_posesDrawn;
            a->step(a->unscaledTime ? unscaled : scaled);
        }
        m_stepping = false;
    }
    if (m_holes == 0) return;
    size_t keep = 0;
    for (size_t k = 0; k < m_animators.size(); ++k) {
        Animator* a = m_animators[k];
        if (!a) continue;
        // Slot numbers must follow the move, or withdraw would not find the animator: from [A,
        // null, C], C goes from 2 to 1 and the size becomes 2.
        a->m_systemIndex = static_cast<int>(keep);
        m_animators[keep++] = a;
    }
    m_animators.resize(keep);
    m_holes = 0;
}

} // namespace engine
