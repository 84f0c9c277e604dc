#include "app/Registration.h"

#include "engine/content/ComponentRegistry.h"

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::instance();
    (void)r;
}
