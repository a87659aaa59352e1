#pragma once
// Gamepads through SDL's game controller API: pads plugged in at any time are opened (SDL's
// mapping database gives every known pad the usual layout, extended by a
// "gamecontrollerdb.txt" in the content folder when there is one), their buttons and sticks
// become game keys, and the game's vibration rumbles the pad that was used last. Both
// backends run it; headless it is what a virtual pad is read through.
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace bv
{

enum class Key;

class SdlGamepads
{
public:
    /// Starts SDL's game controllers; false (logged) when the platform has none.
    bool Start(const std::filesystem::path& contentDir);
    void Stop();
    /// Takes the pads' events; true when the event was one of theirs.
    bool HandleEvent(const SDL_Event& event);
    /// Repeats a stick held in one direction; once a frame.
    void Update(float seconds);
    /// Pumps SDL's queue for the pads alone (headless, where no window pumps it).
    void PumpEvents();

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID instanceId);
    void OnButton(const SDL_ControllerButtonEvent& button);
    void OnAxis(const SDL_ControllerAxisEvent& axis);
    void Rumble();

    bool m_started = false;
    std::vector<SDL_GameController*> m_pads;
    std::optional<SDL_JoystickID> m_lastUsed;
    // The left stick as a direction key, repeated while held.
    std::optional<Key> m_stickKey;
    float m_stickHeld = 0.0f;
    float m_stickX = 0.0f;
    float m_stickY = 0.0f;
    bool m_leftTrigger = false;
    bool m_rightTrigger = false;
};

} // namespace bv
