#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// A pressable UI object. A click (press and release on it) of an
// interactable button runs the bound operations of onClick in order, then
// the code listeners of onClickAction. A button that is not interactable,
// or sits under a canvas group that is not, takes no presses at all (and
// still blocks what lies beneath it). The target graphic (by default the
// graphic on the same object) is tinted by the state.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<ButtonCall> onClick;
    Action<> onClickAction;
    // Keys and pads: false keeps the focus off it (a hold area, not a button);
    // `back` makes it its panel's way back for Escape and the pad's B.
    bool navigable = true;
    bool back = false;

    static void describe(TypeBuilder<Button>& t);

    void addListener(std::function<void()> fn) { onClickAction.add(std::move(fn)); }
    void setInteractable(bool v) { interactable = v; }
    // Interactable, and no canvas group above says otherwise.
    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }
    // The tint the target graphic shows now.
    Color currentTint() const;
    // Runs onClick as a click would (nothing when not interactable).
    void click();

    // Content checks: each bound call whose target or operation cannot be
    // found, as a readable line.
    std::vector<std::string> validate() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

private:
    void invokeCalls();
    GameObject* resolveTarget(const ButtonCall& c) const;
    bool m_pressed = false;
};

} // namespace engine
