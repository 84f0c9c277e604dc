#pragma once
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

#include <string>

namespace engine {

class World;

// Size of the screen (window or headless surface) in pixels: the one place
// cameras, canvases and the pointer axis read it from. The shell sets it
// through Input::setScreenSize; headless runs keep the reference size.
//
// Screen points are pixels with the origin at the top-left corner and y down,
// as the pointer reports them. Screen-space canvases lay out in a y-up pixel
// space with the origin at the bottom-left (so rotations of UI elements turn
// the usual way); toUiSpace/fromUiSpace convert between the two.
class Screen : public Subsystem {
public:
    // The reference surface the interface is authored for (portrait).
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    explicit Screen(World&) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    float aspect() const { return static_cast<float>(m_width) / static_cast<float>(m_height); }

    // Bad sizes (zero, negative) are refused with a log line; the old size stays.
    void setSize(int width, int height) {
        if (width <= 0 || height <= 0) {
            Log::error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                       " refused: both sides must be at least one pixel");
            return;
        }
        m_width = width;
        m_height = height;
    }

    // Screen pixels per reference pixel when matching the reference height,
    // the default of every canvas and the scale of the "Mouse X" axis.
    float referenceScale() const { return static_cast<float>(m_height) / static_cast<float>(kReferenceHeight); }

    Vec3 toUiSpace(const Vec3& screenPoint) const { return {screenPoint.x, m_height - screenPoint.y, screenPoint.z}; }
    Vec2 toUiSpace(const Vec2& screenPoint) const { return {screenPoint.x, m_height - screenPoint.y}; }
    Vec3 fromUiSpace(const Vec3& uiPoint) const { return {uiPoint.x, m_height - uiPoint.y, uiPoint.z}; }
    Vec2 fromUiSpace(const Vec2& uiPoint) const { return {uiPoint.x, m_height - uiPoint.y}; }

private:
    int m_width = kReferenceWidth;
    int m_height = kReferenceHeight;
};

} // namespace engine
