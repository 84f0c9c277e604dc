#pragma once
#include <cmath>

// The per-frame step of a loading bar that should fill in `seconds`, fixed
// from the first frame's duration. A bar of 0 seconds (or less) fills at
// once; a first frame of no duration counts as one frame at 60 per second
// so the bar still moves.
inline float loadingBarStep(float seconds, float firstFrameSeconds) {
    if (!(seconds > 0)) return 1.0f;
    const float frame = firstFrameSeconds > 0 ? firstFrameSeconds : 1.0f / 60.0f;
    const float step = frame / seconds;
    return std::isfinite(step) && step > 0 ? step : 1.0f;
}
