#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class World;

// The desktop's pause. While paused the shell does not step the world at
// all (every timer, tween and routine holds still) and draws it as it
// stands under the pause panel. A pause has reasons, each lifted on its
// own: the player's (Escape, the pad's Start), a minimised window and a
// window without focus; the game resumes when none is left, so a window
// that comes back resumes by itself and a pause the player asked for waits
// for the player.
//
// Escape ("back") resumes a player's pause; otherwise it presses the
// topmost shown, uncovered way back (KeyFocus::pressBack: a button marked
// `back`, such as a result panel's way on, or named as a closing one: a
// pop-up's close, the base map's way back), as a click would; with none,
// it pauses.
class PauseControl {
public:
    enum class Reason : unsigned { Player = 1, Minimized = 2, Unfocused = 4 };
    static constexpr const char* kBackButtons[] = {"BtnClose", "BtnBack"};
    // Its sorting order: over every canvas, the sponsored video's too.
    static constexpr int kSortingOrder = 31000;

    // `panelPrefab`: the resource path of the pause panel (a canvas with a
    // button named BtnResume); empty or broken: the pause shows no panel.
    PauseControl(World& world, std::string panelPrefab);
    ~PauseControl();
    PauseControl(const PauseControl&) = delete;
    PauseControl& operator=(const PauseControl&) = delete;

    void set(Reason reason, bool on);
    bool paused() const { return m_reasons != 0; }
    bool pausedBy(Reason reason) const { return (m_reasons & static_cast<unsigned>(reason)) != 0; }

    void back();
    // The pad's Start: pauses, or resumes a player's pause.
    void toggle();

    // The primary pointer while paused, in frame pixels: a click on the
    // panel's Resume button resumes.
    void pointerDown(Vec2 px);
    void pointerUp(Vec2 px);

    // Called with true as the game stops and false as it goes on (the shell
    // pauses sound and lets go of held controls there).
    std::function<void(bool paused)> onChange;

    // A button of the panel other than Resume, by name: a click on it calls `fn`.
    void onButton(std::string name, std::function<void(GameObject& button)> fn);

    // The panel while one shows, else null.
    GameObject* panel() const;

private:
    void showPanel(bool show);
    bool pressBackButton();

    World& m_world;
    std::string m_prefab;
    unsigned m_reasons = 0;
    Ref<GameObject> m_panel;
    Ref<GameObject> m_pressed;
    bool m_prefabFailed = false;
    std::vector<std::pair<std::string, std::function<void(GameObject&)>>> m_buttons;
};

} // namespace engine
