#pragma once
#include "engine/frame/FrameDescription.h"

namespace engine {

// Draws a frame description: the GL renderer on the desktop, the null
// submitter in headless runs and tests.
class FrameSubmitter {
public:
    virtual ~FrameSubmitter() = default;
    virtual void submit(const FrameDescription& frame) = 0;
};

// Draws nothing; counts what it was given, so a test sees that a frame
// reached the submitter and how big it was.
class NullSubmitter : public FrameSubmitter {
public:
    struct Counts {
        int frames = 0;
        int batches = 0;
        int instances = 0;
        int particles = 0;
        int images = 0;
        int texts = 0;
    };
    void submit(const FrameDescription& frame) override;
    const Counts& counts() const { return m_counts; } // of the last frame; `frames` counts them all

private:
    Counts m_counts;
};

} // namespace engine
