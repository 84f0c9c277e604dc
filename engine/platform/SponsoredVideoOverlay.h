#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/services/AdService.h"

namespace engine {

class Image;
class Text;

// The sponsored-video overlay on screen: counts down in real time (it does
// not slow with the game), fills its progress bar, and ends either when the
// countdown runs out (completed) or when the close button is pressed first
// (not completed). Built by DesktopAdPresenter; the whole overlay object
// goes away when it ends.
class SponsoredVideoOverlay : public Component {
public:
    // The overlay's root, kept across scene changes, drawn above every canvas.
    static GameObject* build(World& world, AdKind kind, double seconds, std::function<void(bool)> done);

    void update() override;
    // Ends it now: completed or closed early.
    void finish(bool completed);
    void close() { finish(false); }

    double remaining() const { return m_seconds - m_elapsed; }
    AdKind kind() const { return m_kind; }

    static constexpr int kSortingOrder = 30000;

private:
    void refresh();

    AdKind m_kind = AdKind::Rewarded;
    double m_seconds = 5;
    double m_elapsed = 0;
    std::function<void(bool)> m_done;
    Text* m_countdown = nullptr;
    Image* m_progress = nullptr;
    bool m_finished = false;
};

} // namespace engine
