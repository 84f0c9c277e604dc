/*
 * Registers a graphic's content fields and its setAlpha operation; the tint is left out.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    t.op("setAlpha", &Graphic::setAlpha);
}

} // namespace engine
