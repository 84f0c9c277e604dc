#pragma once
#include "engine/frame/FrameDescription.h"
#include "engine/frame/InstanceBatcher.h"
#include "engine/ui/TextFit.h"

namespace engine {

class World;
class Text;
class FontSet;

// Fills a frame description from a world: the sky from the main camera's
// background colour (unless fixed), every mesh renderer batched by mesh and
// pass, blob shadows, live particles, and the canvases' images and texts in
// drawing order. Knows nothing of GL; the renderer submits what it builds,
// and headless tests read it.
class FrameBuilder {
public:
    FrameBuilder();

    void build(World& world, const RenderView& view, int width, int height, FrameDescription& out);

    // Fixes the sky's colours; until then they follow the main camera's background colour.
    void setSky(const Vec4& top, const Vec4& bottom) { m_skyTop = top, m_skyBottom = bottom, m_skyFixed = true; }
    void setGroundHeight(float y) { m_batcher.groundHeight = y; }
    // Leaves every text out: a picture without them, beside one with them,
    // shows each text's pixels and what lies behind them.
    void setTextsHidden(bool hidden) { m_textsHidden = hidden; }
    const InstanceBatcher& batcher() const { return m_batcher; }

    // The view of the world's main camera at this aspect ratio (a default
    // one looking down the track when there is none).
    static RenderView mainCameraView(World& world, int width, int height);

private:
    void buildCanvases(World& world, int height, FrameDescription& out);
    const TextFit& fitOf(const Text& t, Vec2 size, const FontSet& fonts, float scale);
    std::vector<TextLine> m_lines; // the fit's scratch

    InstanceBatcher m_batcher;
    Vec4 m_skyTop{0.37f, 0.74f, 0.95f, 1.0f};
    Vec4 m_skyBottom{0.80f, 0.93f, 1.0f, 1.0f};
    bool m_skyFixed = false;
    bool m_textsHidden = false;
};

} // namespace engine
