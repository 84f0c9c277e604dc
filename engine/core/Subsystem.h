#pragma once

namespace engine {

class World;

// A part of the runtime that the world steps at fixed points of each frame
// (input, contacts, tweens, animators, sound). Created on first use through
// World::system<T>(), or provided ready-made through World::provide.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    virtual void beginFrame(double dt) {}      // input
    virtual void afterFixedStep(double dt) {}  // contacts
    virtual void animate(double dt) {}         // tweens, animators, particles
    virtual void endFrame() {}                 // before end-of-frame destruction
    // A scene was unloaded; drop what belonged to it.
    virtual void sceneUnloaded() {}
};

} // namespace engine
