#pragma once
// What a frame of a world would draw, built headless, with helpers to find
// the interface's texts and images by object or by what they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/frame/FrameBuilder.h"
#include "engine/frame/FrameSubmitter.h"
#include "engine/ui/Graphic.h"
#include "engine/view/Screen.h"

namespace probe {

// One drawn interface item as a player would see it.
struct Drawn {
    const engine::FrameUiItem* item = nullptr;
    std::string text;          // a text's text, an image's sprite name
    std::string object;        // name of the object that drew it
    engine::Vec2 min, max;     // its rect on screen, pixels, origin top-left
    size_t order = 0;          // place in the frame's drawing order
};

class FrameProbe {
public:
    // Builds the frame the world would draw now, on its screen.
    const engine::FrameDescription& build(engine::World& world) {
        auto& screen = world.system<engine::Screen>();
        const int w = screen.width(), h = screen.height();
        m_builder.build(world, engine::FrameBuilder::mainCameraView(world, w, h), w, h, m_frame);
        m_null.submit(m_frame);
        return m_frame;
    }
    const engine::FrameDescription& frame() const { return m_frame; }
    const engine::NullSubmitter& submitter() const { return m_null; }

    // Every drawn item of a kind on the screen layer, back to front.
    std::vector<Drawn> drawn(engine::FrameUiItem::Kind kind) const {
        std::vector<Drawn> out;
        for (size_t i = 0; i < m_frame.items.size(); ++i) {
            const auto& it = m_frame.items[i];
            if (it.kind != kind || it.layer != engine::FrameLayer::Screen) continue;
            Drawn d;
            d.item = &it;
            d.text = std::string(m_frame.text(it));
            d.object = it.source ? it.source->gameObject().name() : std::string();
            const engine::Vec4 a = it.transform * engine::Vec4(0, 0, 0, 1);
            const engine::Vec4 b = it.transform * engine::Vec4(it.size.x, it.size.y, 0, 1);
            d.min = engine::Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
            d.max = engine::Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
            d.order = i;
            out.push_back(std::move(d));
        }
        return out;
    }
    std::vector<Drawn> texts() const { return drawn(engine::FrameUiItem::Kind::Text); }
    std::vector<Drawn> images() const { return drawn(engine::FrameUiItem::Kind::Image); }

    // The text drawn by the object named `name`, if it drew one.
    std::optional<Drawn> textOf(const std::string& name) const {
        for (auto& d : texts())
            if (d.object == name) return d;
        return std::nullopt;
    }
    // Why a drawn item cannot be seen (empty when it can): see-through,
    // off the screen, or too small to read.
    std::string invisible(const Drawn& d) const {
        if (d.item->color.w < 0.05f) return "see-through (alpha " + std::to_string(d.item->color.w) + ")";
        if (d.max.x <= 0 || d.max.y <= 0 || d.min.x >= static_cast<float>(m_frame.width) ||
            d.min.y >= static_cast<float>(m_frame.height))
            return "off the screen";
        if (d.item->kind == engine::FrameUiItem::Kind::Text && d.item->rasterPixels < 8)
            return "too small (" + std::to_string(d.item->rasterPixels) + " px)";
        return {};
    }

private:
    engine::FrameBuilder m_builder;
    engine::FrameDescription m_frame;
    engine::NullSubmitter m_null;
};

} // namespace probe
