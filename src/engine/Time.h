#pragma once
// Frame and game time. Values change once per frame, before any Update of that frame.
#include <cstdint>

namespace bv
{

class Time
{
public:
    /// Game seconds of this frame (0 while TimeScale is 0, and while the window is hidden).
    [[nodiscard]] static float DeltaTime();
    /// Seconds of this frame, unscaled.
    [[nodiscard]] static float UnscaledDeltaTime();
    /// Game seconds since start-up, scaled by TimeScale.
    [[nodiscard]] static double GameTime();
    /// Seconds since start-up, unscaled. Headless: the sum of the fixed steps; in the window
    /// or with the automation's real-time mode: the wall clock.
    [[nodiscard]] static double RealTime();
    [[nodiscard]] static int64_t FrameCount();
    [[nodiscard]] static float TimeScale();
    static void SetTimeScale(float scale);

private:
    friend class Engine;
    static void Reset();
    /// While `standStill` (the window is hidden) game time does not move: DeltaTime is 0 and
    /// GameTime stays; real time and the frame count go on.
    static void Advance(float unscaledDelta, bool standStill = false);
};

} // namespace bv
