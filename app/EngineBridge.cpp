#include "app/EngineBridge.h"

namespace bridge {
void pointerDown(engine::World&, engine::Vec2) {}
void pointerMove(engine::World&, engine::Vec2) {}
void pointerUp(engine::World&, engine::Vec2) {}
void setScreenSize(engine::World&, int, int) {}
bool click(engine::World& w, const std::string& path, std::string& why) {
    if (!w.findIncludingInactive(path)) {
        why = "no UI object \"" + path + "\"";
        return false;
    }
    why = "user interface not available";
    return false;
}
} // namespace bridge
