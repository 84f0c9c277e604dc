/*
 * Empties the lists only; view, size and sky colours keep their last values.
 */
#include "engine/frame/FrameDescription.h"

namespace engine {

void FrameDescription::clear() {
    batches.clear();
    instances.clear();
    shadows.clear();
    particles.clear();
    canvases.clear();
    items.clear();
    characters.clear();
}

} // namespace engine
