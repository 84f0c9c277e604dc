#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Animator;
class AnimatorController;
class World;

// Steps every enabled animator of active objects in the animate phase, after
// the tweens, and keeps the controllers loaded from content/anim/<Name>.json
// (each file read once per world; a broken one is reported once).
class AnimatorSystem : public Subsystem {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;

    static AnimatorSystem& of(World& world);

    int order() const override { return 20; }
    void animate(double dt) override;

    // The content folder that holds anim/: the one set here, else the
    // world's Content folder, else the default ("content").
    void setContentRoot(std::filesystem::path root) { m_root = std::move(root); }
    std::filesystem::path contentRoot() const;
    static void setDefaultContentRoot(std::filesystem::path root);
    static const std::filesystem::path& defaultContentRoot();

    // The named controller, loaded on first use; null (logged once) when its
    // file is missing or broken.
    std::shared_ptr<const AnimatorController> controller(const std::string& name);
    // Makes a controller built elsewhere available under its name.
    void addController(std::shared_ptr<const AnimatorController> c);

    size_t animatorCount() const { return m_animators.size() - m_holes; }

    // Whether anyone draws the world (a window, a frame for a test). When
    // no one does, parts that only carry meshes (no other component below
    // them, such as a gun, a collider or an emitter) are not posed: nothing
    // reads where they are. Their state, blends and events run as ever.
    void setPosesDrawn(bool drawn) { m_posesDrawn = drawn; }
    bool posesDrawn() const { return m_posesDrawn; }

private:
    friend class Animator;
    void enroll(Animator* a);
    void withdraw(Animator* a);

    World& m_world;
    std::filesystem::path m_root;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> m_controllers;
    std::vector<Animator*> m_animators;
    size_t m_holes = 0;
    bool m_stepping = false;
    bool m_posesDrawn = true;
};

} // namespace engine
