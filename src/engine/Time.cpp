/*
 * Keeps the clock in one shared record that the getters read and Advance moves on once per frame.
 */
#include "engine/Time.h"

namespace bv
{

namespace
{
struct TimeState
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameTime = 0.0;
    double realTime = 0.0;
    int64_t frameCount = 0;
    float timeScale = 1.0f;
};
TimeState s_time;
} // namespace

float Time::DeltaTime()
{
    return s_time.deltaTime;
}
float Time::UnscaledDeltaTime()
{
    return s_time.unscaledDeltaTime;
}
double Time::GameTime()
{
    return s_time.gameTime;
}
double Time::RealTime()
{
    return s_time.realTime;
}
int64_t Time::FrameCount()
{
    return s_time.frameCount;
}
float Time::TimeScale()
{
    return s_time.timeScale;
}
void Time::SetTimeScale(float scale)
{
    // Negative scales become 0, so scaling cannot run game time backwards.
    s_time.timeScale = scale < 0.0f ? 0.0f : scale;
}

void Time::Reset()
{
    s_time = {};
}

void Time::Advance(float unscaledDelta, bool standStill)
{
    s_time.unscaledDeltaTime = unscaledDelta;
    // A 0.02 second frame at scale 0.5 adds 0.01 to game time but 0.02 to real time.
    s_time.deltaTime = standStill ? 0.0f : unscaledDelta * s_time.timeScale;
    s_time.gameTime += s_time.deltaTime;
    s_time.realTime += unscaledDelta;
    ++s_time.frameCount;
}

} // namespace bv
