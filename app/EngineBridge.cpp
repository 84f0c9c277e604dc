/*
 * Forwards pointer, scroll, screen size and click calls to the world's Input and UiSystem, looked
 * up anew on each call, so no state is kept here and a click's result and reason come straight
 * from UiSystem.
 */
#include "app/EngineBridge.h"

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace bridge {

void pointerDown(engine::World& w, engine::Vec2 p) { w.system<engine::Input>().pointerDown(p); }
void pointerMove(engine::World& w, engine::Vec2 p) { w.system<engine::Input>().pointerMove(p); }
void pointerUp(engine::World& w, engine::Vec2 p) { w.system<engine::Input>().pointerUp(p); }
void scroll(engine::World& w, float notches) { w.system<engine::Input>().scroll(notches); }
void setScreenSize(engine::World& w, int width, int height) { w.system<engine::Input>().setScreenSize(width, height); }

bool click(engine::World& w, const std::string& path, std::string& why) {
    return w.system<engine::UiSystem>().click(path, why);
}

} // namespace bridge
