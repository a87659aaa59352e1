// Pads through SDL's game controller API, read headless from SDL's virtual pad: buttons,
// the stick and the triggers become game keys, a pad plugged in later works, and the game's
// vibration rumbles the pad only while it is the one being played with.
#include "engine/Device.h"
#include "engine/Input.h"
#include "support/EngineFixture.h"

#include <SDL.h>

#include <functional>
#include <vector>

namespace bv::test
{
namespace
{

class GamepadTest : public EngineTest
{
protected:
    void SetUp() override
    {
        s_rumbles = 0;
        s_gamepads = true;
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        EngineTest::SetUp();
        Plug();
    }

    void TearDown() override
    {
        Unplug();
        EngineTest::TearDown();
        s_gamepads = false;
    }

    /// A virtual pad of the usual layout, as a player plugs one in.
    void Plug()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.Rumble = [](void*, Uint16, Uint16) -> int
        {
            ++s_rumbles;
            return 0;
        };
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(m_index, 0) << SDL_GetError();
        m_pad = SDL_JoystickOpen(m_index);
        ASSERT_NE(m_pad, nullptr) << SDL_GetError();
        StepFrames(2); // the game opens it on the event
    }

    void Unplug()
    {
        if (!m_pad)
            return;
        SDL_JoystickClose(m_pad);
        SDL_JoystickDetachVirtual(m_index);
        m_pad = nullptr;
        StepFrames(2);
    }

    /// The keys of the frame in which the change arrives.
    std::vector<Key> KeysAfter(const std::function<void()>& change)
    {
        change();
        StepFrames(1);
        std::vector<Key> keys;
        for (int k = static_cast<int>(Key::Back); k <= static_cast<int>(Key::Hint); ++k)
            if (Input::IsKeyDown(static_cast<Key>(k)))
                keys.push_back(static_cast<Key>(k));
        return keys;
    }

    std::vector<Key> Button(SDL_GameControllerButton button)
    {
        const std::vector<Key> keys =
            KeysAfter([&] { SDL_JoystickSetVirtualButton(m_pad, button, 1); });
        SDL_JoystickSetVirtualButton(m_pad, button, 0);
        StepFrames(1);
        return keys;
    }

    static inline int s_rumbles = 0;
    SDL_Joystick* m_pad = nullptr;
    int m_index = -1;
};

TEST_F(GamepadTest, ButtonsAreTheGameKeys)
{
    const struct
    {
        SDL_GameControllerButton button;
        std::vector<Key> keys;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {Key::Activate}},
        {SDL_CONTROLLER_BUTTON_B, {Key::Back}},
        {SDL_CONTROLLER_BUTTON_Y, {Key::Hold}},
        {SDL_CONTROLLER_BUTTON_X, {Key::Switch, Key::Cancel}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::Up}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::West}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Key::Left}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Key::Right}},
        {SDL_CONTROLLER_BUTTON_START, {Key::Next}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        EXPECT_EQ(Button(c.button), c.keys);
        EXPECT_EQ(Input::LastSource(), InputSource::Gamepad);
    }
}

TEST_F(GamepadTest, AHeldStickStepsOnceThenRepeatsAndTriggersAreAids)
{
    EXPECT_EQ(
        KeysAfter([&] { SDL_JoystickSetVirtualAxis(m_pad, SDL_CONTROLLER_AXIS_LEFTX, 32767); }),
        std::vector<Key>{Key::East});
    // Held: nothing for a moment, then steps again and again.
    EXPECT_EQ(KeysAfter([] {}), std::vector<Key>{});
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame)
        steps += KeysAfter([] {}) == std::vector<Key>{Key::East} ? 1 : 0;
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 10);
    // Let go and pushed up: up at once.
    KeysAfter([&] { SDL_JoystickSetVirtualAxis(m_pad, SDL_CONTROLLER_AXIS_LEFTX, 0); });
    EXPECT_EQ(
        KeysAfter([&] { SDL_JoystickSetVirtualAxis(m_pad, SDL_CONTROLLER_AXIS_LEFTY, -32767); }),
        std::vector<Key>{Key::Up});
    KeysAfter([&] { SDL_JoystickSetVirtualAxis(m_pad, SDL_CONTROLLER_AXIS_LEFTY, 0); });

    EXPECT_EQ(
        KeysAfter([&]
                  { SDL_JoystickSetVirtualAxis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767); }),
        std::vector<Key>{Key::RollBack});
    // A trigger held down is one press.
    EXPECT_EQ(KeysAfter([] {}), std::vector<Key>{});
    EXPECT_EQ(
        KeysAfter([&]
                  { SDL_JoystickSetVirtualAxis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); }),
        std::vector<Key>{Key::Skip});
}

TEST_F(GamepadTest, APadPluggedInLaterWorksAndOnlyAPadInUseRumbles)
{
    Unplug();
    Plug();
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A), std::vector<Key>{Key::Activate});

    Device::Vibrate();
    EXPECT_EQ(s_rumbles, 1);
    // Played with the mouse, the pad on the desk stays still.
    Input::InjectPress({10.0f, 10.0f});
    StepFrames(1);
    Input::InjectRelease({10.0f, 10.0f});
    StepFrames(1);
    Device::Vibrate();
    EXPECT_EQ(s_rumbles, 1);
}

} // namespace
} // namespace bv::test
