/*
 * Flattens a world's current state into one frame description, where batches and interface items
 * refer by offset and length to shared instance and character arrays. Each build clears the
 * caller's description, settles the sky, runs the batcher and copies its results, adds particles,
 * then hands over to the canvas pass. That pass walks the interface's draw lists and gets a fitted
 * size and wrap for each text when fonts are present. Sky colours stay in the builder between
 * frames, while each text carries the memo of its own last fit.
 */
#include "engine/frame/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSize.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"

namespace engine {

FrameBuilder::FrameBuilder() = default;

void FrameBuilder::build(World& world, const RenderView& view, int width, int height, FrameDescription& out) {
    out.clear();
    // The test is on the description, not the builder, so a second description passed in gets its
    // own reservation.
    if (out.instances.capacity() == 0) {
        // First use: room for a busy frame, so later frames only refill.
        out.instances.reserve(16384);
        out.batches.reserve(MeshFactory::kSlotCount * 2);
        out.shadows.reserve(1024);
        out.particles.reserve(4096);
        out.items.reserve(512);
        out.characters.reserve(16384);
    }
    out.view = view;
    out.width = width;
    out.height = height;
    // Without a main camera the last colours stay in use, at first the defaults from the header.
    if (!m_skyFixed)
        if (const Camera* cam = Camera::main(world)) {
            // The camera's background colour is the top of the sky; the horizon is a paler version of it.
            const Color& c = cam->backgroundColor;
            m_skyTop = Vec4(c.r, c.g, c.b, 1.0f);
            // Moves each channel 60% of the way to white: 0.5 becomes 0.5 * 0.4 + 0.6 = 0.8.
            m_skyBottom = glm::mix(m_skyTop, Vec4(1.0f), 0.6f);
        }
    out.skyTop = m_skyTop;
    out.skyBottom = m_skyBottom;

    // Pixels per world unit at one unit away, from the projection's vertical scale.
    InstanceBatcher::DetailView detail;
    detail.eye = view.eye;
    // An orthographic projection leaves w at 1, so this element is 1; a perspective one has 0 here
    // because w carries the depth.
    detail.orthographic = view.projection[3][3] == 1.0f;
    // Clip space is two units high, hence the half. A 60 degree vertical field gives a scale of
    // about 1.732, so 1080 pixels yield about 935 per unit.
    detail.pixelsPerUnit = 0.5f * static_cast<float>(height) * std::abs(view.projection[1][1]);
    m_batcher.build(world, detail);
    // One list of instances for every batch; each batch draws from its offset.
    for (const auto* b : m_batcher.batches()) {
        // The offset must be read before the instances are appended: batches of 3 and 5 start at 0
        // and 3.
        out.batches.push_back({b->key, b->transparent, static_cast<uint32_t>(out.instances.size()),
                               static_cast<uint32_t>(b->instances.size())});
        out.instances.insert(out.instances.end(), b->instances.begin(), b->instances.end());
    }
    out.shadows.insert(out.shadows.end(), m_batcher.shadows().begin(), m_batcher.shadows().end());

    // findSystem leaves a world without particles as it is, where system would create the
    // subsystem.
    if (const ParticleSystem* ps = world.findSystem<ParticleSystem>())
        for (const ParticleEmitter* e : ps->emitters())
            for (const Particle& p : e->particles())
                if (p.size > 0 && p.color.a > 0)
                    out.particles.push_back({Vec4(p.position, p.size), Vec4(p.color.r, p.color.g, p.color.b, p.color.a)});

    buildCanvases(world, height, out);
}

void FrameBuilder::buildCanvases(World& world, int height, FrameDescription& out) {
    UiSystem* ui = world.findSystem<UiSystem>();
    if (!ui) return;
    // Screen-space canvases lay out in y-up pixels; the screen layer draws y down.
    const Mat4 toScreen = glm::translate(Mat4(1.0f), Vec3(0, static_cast<float>(height), 0)) *
                          glm::scale(Mat4(1.0f), Vec3(1, -1, 1));
    // Stores an offset rather than a pointer, because later appends can move the character buffer.
    auto keep = [&out](std::string_view s, FrameUiItem& item) {
        item.textOffset = static_cast<uint32_t>(out.characters.size());
        item.textLength = static_cast<uint32_t>(s.size());
        out.characters.append(s);
    };
    // Texts fit their rects with the interface fonts, ordered for the language shown.
    FontSet* fonts = nullptr;
    // With no fonts the pointer stays null, and texts keep their own scaled size and wrap.
    if (InterfaceFonts* f = world.findSystem<InterfaceFonts>(); f && !f->fonts.empty()) {
        fonts = &f->fonts;
        if (const Localization* l = world.findSystem<Localization>(); l && l->language() != fonts->preferred())
            fonts->prefer(l->language());
        out.language = fonts->preferred();
    }
    const TextSize* textSize = world.findSystem<TextSize>();
    const float textScale = textSize ? textSize->scale() : 1.0f;
    for (const UiCanvasDraw& canvas : ui->drawLists()) {
        const bool inWorld = canvas.renderMode == RenderMode::WorldSpace;
        const FrameLayer layer = inWorld ? FrameLayer::World : FrameLayer::Screen;
        // A canvas is listed at its first drawable item, so one with nothing to draw leaves no
        // entry.
        bool listed = false;
        for (const UiDrawItem& d : canvas.items) {
            const UiRect& r = d.localRect;
            const Vec2 size = r.size();
            if (size.x <= 0 || size.y <= 0 || (!d.image && !d.text) || (d.text && m_textsHidden)) continue;
            if (!listed) {
                out.canvases.push_back({layer, canvas.sortingOrder});
                listed = true;
            }
            FrameUiItem& item = out.items.emplace_back();
            item.layer = layer;
            item.canvas = static_cast<uint16_t>(out.canvases.size() - 1);
            item.source = d.graphic;
            item.size = size;
            item.color = Vec4(d.color.r, d.color.g, d.color.b, d.color.a);
            // The item's own units, y down from its rect's top-left corner.
            const Mat4 local = d.localToWorld * glm::translate(Mat4(1.0f), Vec3(r.min.x, r.max.y, 0)) *
                               glm::scale(Mat4(1.0f), Vec3(1, -1, 1));
            // The two flips cancel, leaving y down on screen. With an identity localToWorld,
            // height 1080 and a rect top at 100, the item's y of 10 is canvas y 90 and screen y
            // 990.
            item.transform = inWorld ? local : toScreen * local;
            if (const Image* image = d.image) {
                item.kind = FrameUiItem::Kind::Image;
                // For an image, the text offset and length hold its sprite name.
                keep(image->sprite.name, item);
                item.preserveAspect = image->preserveAspect;
                if (image->fillMethod != FillMethod::None) {
                    item.filled = true;
                    item.radial = image->fillMethod == FillMethod::Radial360;
                    Vec2 pts[Image::kMaxFillPoints];
                    const int n = image->fillShape(r, pts);
                    // Moves points to the item's y-down space: in a rect from (10, 20) to (110,
                    // 70), the point (60, 70) becomes (50, 0).
                    for (int k = 0; k < n; ++k) item.fillPoints[k] = Vec2(pts[k].x - r.min.x, r.max.y - pts[k].y);
                    item.fillCount = static_cast<uint8_t>(n);
                    // A radial fill may also have four points without being a box, so it keeps
                    // only its polygon.
                    if (n == 4 && !item.radial) {
                        const Vec2* p = item.fillPoints;
                        item.clipped = true;
                        item.clipMin = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
                        item.clipMax = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
                    }
                }
            } else {
                const Text& t = *d.text;
                item.kind = FrameUiItem::Kind::Text;
                keep(t.text, item);
                const Vec2 f = textAnchorFraction(t.alignment);
                // Fractions run from the left and from the top; the quarter marks avoid exact
                // float comparison, so 0.5 is centred.
                item.hAlign = f.x < 0.25f ? TextHAlign::Left : f.x > 0.75f ? TextHAlign::Right : TextHAlign::Center;
                item.vAlign = f.y < 0.25f ? TextVAlign::Top : f.y > 0.75f ? TextVAlign::Bottom : TextVAlign::Middle;
                item.fontSize = static_cast<float>(t.fontSize) * textScale;
                item.rasterPixels = d.fontSizePx * textScale;
                item.wrap = t.wrap;
                if (fonts && !fonts->empty()) {
                    const TextFit& fit = fitOf(t, size, *fonts, textScale);
                    // Keeps the ratio of pixels to font units: size 20 at 40 pixels, fitted to 15,
                    // gives 30. Size zero would divide by zero, so it keeps the value set above.
                    if (t.fontSize > 0) item.rasterPixels = d.fontSizePx * fit.size / static_cast<float>(t.fontSize);
                    item.fontSize = fit.size;
                    item.wrap = fit.wrap;
                }
            }
        }
    }
}

const TextFit& FrameBuilder::fitOf(const Text& t, Vec2 size, const FontSet& fonts, float scale) {
    Text::FitMemo& m = t.fitMemo;
    const int floor = t.fontFloor();
    // Any setting that can change the fit must be compared here and stored below, or a stale fit
    // is returned. The comparisons are exact, so the slightest resize fits again.
    if (m.text != t.text || m.width != size.x || m.height != size.y || m.fontSize != t.fontSize || m.floor != floor ||
        m.wrap != t.wrap || m.fonts != fonts.version() || m.scale != scale) {
        m.text = t.text;
        m.width = size.x;
        m.height = size.y;
        m.fontSize = t.fontSize;
        m.floor = floor;
        m.wrap = t.wrap;
        m.fonts = fonts.version();
        m.scale = scale;
        m.fit = t.fitFor(size, fonts, scale, m_lines);
    }
    return m.fit;
}

// Width and height matter only to the fallback, since a camera supplies its own projection.
RenderView FrameBuilder::mainCameraView(World& world, int width, int height) {
    RenderView v;
    if (const Camera* cam = Camera::main(world)) {
        v.view = cam->viewMatrix();
        v.projection = cam->projectionMatrix();
        v.eye = cam->transform().position();
        return v;
    }
    // No camera: look down the track from behind and above, left-handed as the Camera is.
    v.eye = Vec3(0, 9, -9);
    v.view = glm::lookAtLH(v.eye, Vec3(0, 0, 6), Vec3(0, 1, 0));
    // A height of zero counts as 1, which avoids dividing by zero.
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(width) / std::max(1, height), 0.3f, 1000.0f);
    return v;
}

} // namespace engine
