/*
 * Measures a frame by its list sizes and item kinds.
 */
#include "engine/frame/FrameSubmitter.h"

namespace engine {

void NullSubmitter::submit(const FrameDescription& frame) {
    const int frames = m_counts.frames + 1;
    // The reset zeroes images and texts, which the loop below only increments; frames is carried
    // across calls.
    m_counts = Counts{};
    m_counts.frames = frames;
    m_counts.batches = static_cast<int>(frame.batches.size());
    m_counts.instances = static_cast<int>(frame.instances.size());
    m_counts.particles = static_cast<int>(frame.particles.size());
    for (const FrameUiItem& item : frame.items) ++(item.kind == FrameUiItem::Kind::Text ? m_counts.texts : m_counts.images);
}

} // namespace engine
