#include "game/run/eventHomVang.h"

engine::Ref<eventHomVang> eventHomVang::instance;

void eventHomVang::describe(engine::TypeBuilder<eventHomVang>& t) {
    t.field("posFirstCoint", &eventHomVang::posFirstCoint)
        .field("posStartBattle", &eventHomVang::posStartBattle)
        .field("allyAnchor", &eventHomVang::allyAnchor)
        .field("hom", &eventHomVang::hom);
}
