/*
 * Describes the text fields on top of those inherited from Graphic, and offers setText as an
 * operation.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::describe(TypeBuilder<Text>& t) {
    t.inherit<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("bold", &Text::bold);
    t.op("setText", &Text::setText);
}

} // namespace engine
