#include "engine/backend/sdl/SdlGamepads.h"

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

// One vibration of the game as a pad's rumble: both motors, this strong, this long.
constexpr Uint16 kRumbleLowFrequency = 0xA000;
constexpr Uint16 kRumbleHighFrequency = 0xC000;
constexpr Uint32 kRumbleMilliseconds = 120;
// The stick counts as a direction past this share of its travel, and lets go below the
// smaller one, so that a thumb resting near the edge does not flicker.
constexpr float kStickPressed = 0.55f;
constexpr float kStickReleased = 0.35f;
constexpr float kTriggerPressed = 0.5f;
// A held stick steps again after the first delay, then at the repeat interval (seconds),
// about as fast as a held arrow key.
constexpr float kStickFirstRepeat = 0.4f;
constexpr float kStickRepeat = 0.12f;
constexpr const char* kMappingFile = "gamecontrollerdb.txt";

std::optional<Key> KeyOfButton(Uint8 button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Activate;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::Back;
    case SDL_CONTROLLER_BUTTON_Y:
        return Key::Hold;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::West;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::East;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return Key::Hint;
    case SDL_CONTROLLER_BUTTON_START:
        return Key::Next;
    default:
        return std::nullopt;
    }
}

float AxisShare(Sint16 value)
{
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

bool SdlGamepads::Start(const std::filesystem::path& contentDir)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        Log::Info("SDL game controllers: {}; no pads, no vibration", SDL_GetError());
        return false;
    }
    m_started = true;
    // Pads SDL does not know yet are named in the community's mapping file, when shipped.
    const std::filesystem::path mappings = contentDir / kMappingFile;
    std::error_code error;
    if (!contentDir.empty() && std::filesystem::exists(mappings, error))
    {
        const int added = SDL_GameControllerAddMappingsFromFile(mappings.string().c_str());
        if (added < 0)
            Log::Warning("Pad mappings {}: {}", mappings.string(), SDL_GetError());
    }
    // The pads present at start arrive as SDL_CONTROLLERDEVICEADDED events too.
    Device::SetRumbleHandler([this] { Rumble(); });
    return true;
}

void SdlGamepads::Stop()
{
    if (!m_started)
        return;
    Device::SetRumbleHandler(nullptr);
    for (SDL_GameController* pad : m_pads)
        SDL_GameControllerClose(pad);
    m_pads.clear();
    m_lastUsed.reset();
    m_stickKey.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_started = false;
}

void SdlGamepads::PumpEvents()
{
    if (!m_started)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

bool SdlGamepads::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        OnButton(event.cbutton);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        OnAxis(event.caxis);
        return true;
    case SDL_CONTROLLERBUTTONUP:
        return true;
    default:
        return false;
    }
}

void SdlGamepads::Update(float seconds)
{
    if (!m_stickKey)
        return;
    m_stickHeld += seconds;
    if (m_stickHeld >= kStickFirstRepeat)
    {
        Input::InjectKey(*m_stickKey, InputSource::Gamepad);
        m_stickHeld -= kStickRepeat;
    }
}

void SdlGamepads::Open(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
        return;
    if (std::find(m_pads.begin(), m_pads.end(), pad) == m_pads.end())
    {
        m_pads.push_back(pad);
        const char* name = SDL_GameControllerName(pad);
        Log::Info("Pad connected: {}", name ? name : "?");
    }
}

void SdlGamepads::Close(SDL_JoystickID instanceId)
{
    std::erase_if(m_pads,
                  [instanceId](SDL_GameController* pad)
                  {
                      SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
                      if (stick && SDL_JoystickInstanceID(stick) != instanceId)
                          return false;
                      SDL_GameControllerClose(pad);
                      return true;
                  });
    if (m_lastUsed == instanceId)
    {
        m_lastUsed.reset();
        m_stickKey.reset();
    }
}

void SdlGamepads::OnButton(const SDL_ControllerButtonEvent& button)
{
    m_lastUsed = button.which;
    if (button.button == SDL_CONTROLLER_BUTTON_X)
    {
        // X is the one spare face button: it switches the figure where there is a hold slot
        // and starts a trace over where there is tracing; no game has both uses.
        Input::InjectKey(Key::Switch, InputSource::Gamepad);
        Input::InjectKey(Key::Cancel, InputSource::Gamepad);
        return;
    }
    if (const std::optional<Key> key = KeyOfButton(button.button))
        Input::InjectKey(*key, InputSource::Gamepad);
}

void SdlGamepads::OnAxis(const SDL_ControllerAxisEvent& axis)
{
    const float share = AxisShare(axis.value);
    switch (axis.axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        m_stickX = share;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        m_stickY = share;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
    {
        const bool left = axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        bool& held = left ? m_leftTrigger : m_rightTrigger;
        const bool now = share > kTriggerPressed;
        if (now && !held)
        {
            m_lastUsed = axis.which;
            Input::InjectKey(left ? Key::RollBack : Key::Skip, InputSource::Gamepad);
        }
        held = now;
        return;
    }
    default:
        return;
    }
    // SDL's y axis points down the pad.
    const float x = m_stickX;
    const float y = -m_stickY;
    const float strongest = std::max(std::fabs(x), std::fabs(y));
    if (m_stickKey && strongest < kStickReleased)
    {
        m_stickKey.reset();
        return;
    }
    if (strongest < kStickPressed)
        return;
    const Key key = std::fabs(x) > std::fabs(y) ? (x > 0 ? Key::East : Key::West)
                                                : (y > 0 ? Key::Up : Key::Down);
    if (m_stickKey == key)
        return;
    m_lastUsed = axis.which;
    m_stickKey = key;
    m_stickHeld = 0.0f;
    Input::InjectKey(key, InputSource::Gamepad);
}

void SdlGamepads::Rumble()
{
    // Only a pad in the player's hands shakes; played with the mouse, nothing does.
    if (Input::LastSource() != InputSource::Gamepad || !m_lastUsed)
        return;
    for (SDL_GameController* pad : m_pads)
    {
        SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
        if (stick && SDL_JoystickInstanceID(stick) == *m_lastUsed)
            SDL_GameControllerRumble(pad, kRumbleLowFrequency, kRumbleHighFrequency,
                                     kRumbleMilliseconds);
    }
}

} // namespace bv
