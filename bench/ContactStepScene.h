#pragma once
// The track of the contact-step scene, the same in bench_physics and in its peer run.
namespace contactStepScene {

inline constexpr float kTrack = 300.0f;
inline constexpr float kStep = 0.1f; // 5 units per second at 50 steps per second

} // namespace contactStepScene
