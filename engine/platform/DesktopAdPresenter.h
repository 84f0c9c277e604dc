#pragma once
#include "engine/core/Ref.h"
#include "engine/services/AdPresenter.h"

namespace engine {

class GameObject;
class World;

// Shows adverts as the sponsored-video overlay (SponsoredVideoOverlay): a
// dark full-screen panel with a title, a countdown and a close button.
// One advert at a time; a new one replaces one still showing (which then
// counts as closed early).
class DesktopAdPresenter : public AdPresenter {
public:
    explicit DesktopAdPresenter(World& world) : m_world(world) {}
    void begin(AdKind kind, double seconds, std::function<void(bool completed)> done) override;
    // The overlay's root while one shows, else null.
    GameObject* overlay() const { return m_overlay.get(); }

private:
    World& m_world;
    Ref<GameObject> m_overlay;
};

} // namespace engine
