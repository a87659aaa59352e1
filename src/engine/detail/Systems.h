#pragma once
// Hooks through which the main loop drives the engine's subsystems. Internal to the engine.
namespace bv::detail
{

void PhysicsInit();
void PhysicsShutdown();
void PhysicsStep(float dt);

void UiInit();
void UiShutdown();
/// Presses, releases and clicks of UI widgets; runs before Update.
void UiProcessInput();

void AnimatorsUpdate(float dt);

void WebInit();
void WebShutdown();
/// Lets transfers progress and completes finished requests; never blocks.
void WebPump();

void AudioInit(bool headless);
void AudioShutdown();
/// Pauses (true) or resumes every channel and the music.
void AudioSetMuted(bool muted);

} // namespace bv::detail
