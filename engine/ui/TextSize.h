#pragma once
#include <iterator>

#include "engine/core/Subsystem.h"

namespace engine {

class World;

// The player's text size. Every interface text (and world label) asks for
// its own size times the scale; its fit keeps it in its rect: larger while
// the rect holds it, then wrapped, and smaller only down to its floor times
// the scale. A change shows from the next frame.
class TextSize : public Subsystem {
public:
    static constexpr int kPercents[] = {100, 125, 150};

    explicit TextSize(World&) {}

    int percent() const { return m_percent; }
    float scale() const { return static_cast<float>(m_percent) / 100.0f; }
    // False, and nothing changes, for a size not offered.
    bool setPercent(int percent) {
        if (!offered(percent)) return false;
        m_percent = percent;
        return true;
    }
    static bool offered(int percent) {
        for (int p : kPercents)
            if (p == percent) return true;
        return false;
    }

private:
    int m_percent = 100;
};

} // namespace engine
