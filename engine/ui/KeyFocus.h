#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class Image;
class World;

// What a key or a pad button means to the interface.
enum class UiKey {
    Up, Down, Left, Right, // arrows, the pad's direction buttons
    Next, Previous,        // Tab, Shift+Tab
    Accept,                // Enter: shows the focus, or presses it
    Press,                 // Space, the pad's A: presses the focus while it shows
    Back,                  // Escape, the pad's B
};

// The keyboard's and the pad's focus: one button at a time, drawn as a ring.
//
// A key reaches the buttons a click could reach now (shown, interactable,
// uncovered at their centre, on screen, of some size, `navigable`). The first
// arrow, Tab or Enter shows the ring on the first of them in layout order
// (rows top to bottom, each left to right); then Tab and Shift+Tab step
// through that order and the arrows go to the nearest button that way. Enter,
// and Space or A while the ring shows, press it as a click would. Back presses
// the topmost way back: a button marked `back` or named as a closing one.
// A key the focus does not take (Space with no ring, arrows on a screen with
// no buttons) is the run control's.
class KeyFocus : public Subsystem {
public:
    static constexpr const char* kBackButtons[] = {"BtnClose", "BtnBack"};
    // Over every canvas, the pause panel's too: the focus is only ever on a
    // button uncovered at its centre, so the ring marks what is on top.
    static constexpr int kSortingOrder = 31500;
    // Reference pixels between a button's edge and its ring.
    static constexpr float kRingMargin = 12.0f;

    explicit KeyFocus(World& world) : m_world(world) {}
    ~KeyFocus() override;
    int order() const override { return -880; } // after the UI's own end-of-frame layout
    void endFrame() override;

    // True when the focus took the key.
    bool key(UiKey k);
    // Presses the topmost way back; false when there is none.
    bool pressBack();
    // Drops a focus whose button cannot be reached any more and places the
    // ring: each frame's end does it, and a shell that shows or hides a
    // panel without stepping the world (the pause) calls it.
    void refresh();

    GameObject* focused() const { return m_focus.get(); }
    bool shown() const { return m_focus.get() != nullptr; }
    // The buttons a key can reach now, in layout order.
    std::vector<GameObject*> reachable();
    // The ring's object while it shows, else null.
    GameObject* ring() const;

    struct Target {
        GameObject* object = nullptr;
        UiRect screen; // pixels, origin top-left
    };
    // Layout order of screen rects: rows by centre (a row holds what starts
    // above the middle of its first member), each left to right.
    static void sortInLayoutOrder(std::vector<Target>& targets);
    // The nearest target wholly past `from`'s edge in a direction (dx, dy in
    // screen axes), or -1: the gap that way, twice the gap across, and half
    // the offset of the centres across.
    static int nearestToward(const std::vector<Target>& targets, const UiRect& from, Vec2 direction);

private:
    std::vector<Target> targets();
    void focus(GameObject* o);
    void placeRing();

    World& m_world;
    Ref<GameObject> m_focus;
    Ref<GameObject> m_ringCanvas;
    Ref<Image> m_ring;
};

} // namespace engine
