/*
 * Gathers injected pointer, key and wheel input between frames and turns it into one steady state
 * for the queries to read. The Inject methods touch only the pending fields of s_input, so queries
 * keep answering for the current frame until BeginFrame runs. Held state, position and source
 * carry over between frames, while began, ended, keys and wheel steps are rebuilt each time. The
 * screen size is separate state and changes at once.
 */
#include "engine/Input.h"

#include <vector>

namespace bv
{

namespace
{
enum class PointerEvent
{
    Press,
    Move,
    Release,
};

struct InputState
{
    // What arrived since the last frame.
    std::vector<std::pair<PointerEvent, Vec2>> pending;
    std::vector<Key> pendingKeys;
    float pendingWheel = 0.0f;
    Vec2 pendingWheelAt;
    // This frame.
    bool began = false;
    bool held = false;
    bool ended = false;
    Vec2 position;
    std::vector<Key> keys;
    InputSource pendingSource = InputSource::Pointer;
    InputSource source = InputSource::Pointer;
    float wheel = 0.0f;
    Vec2 wheelAt;
};
InputState s_input;

struct ScreenState
{
    int width = 540;
    int height = 960;
};
ScreenState s_screen;
} // namespace

bool Input::IsPressBegan()
{
    return s_input.began;
}
bool Input::IsPressHeld()
{
    return s_input.held;
}
bool Input::IsPressEnded()
{
    return s_input.ended;
}
Vec2 Input::PressPosition()
{
    return s_input.position;
}

bool Input::IsKeyDown(Key key)
{
    for (Key k : s_input.keys)
        if (k == key)
            return true;
    return false;
}

InputSource Input::LastSource()
{
    return s_input.source;
}

bool Input::IsAnyKeyDown()
{
    for (Key k : s_input.keys)
        if (k != Key::Fullscreen)
            return true;
    return false;
}

void Input::InjectPress(Vec2 screen)
{
    s_input.pending.emplace_back(PointerEvent::Press, screen);
    s_input.pendingSource = InputSource::Pointer;
}
void Input::InjectMove(Vec2 screen)
{
    s_input.pending.emplace_back(PointerEvent::Move, screen);
    s_input.pendingSource = InputSource::Pointer;
}
void Input::InjectRelease(Vec2 screen)
{
    // pendingSource stays as it is, so a key injected during a press still decides the source
    // after the release.
    s_input.pending.emplace_back(PointerEvent::Release, screen);
}
void Input::InjectKey(Key key, InputSource source)
{
    s_input.pendingKeys.push_back(key);
    // The window's own keys say nothing about how the player is playing.
    if (key != Key::Fullscreen)
        s_input.pendingSource = source;
}
void Input::InjectWheel(Vec2 screen, float steps)
{
    // Steps add up within a frame: 1 and then 0.5 read as 1.5, at the later position.
    s_input.pendingWheel += steps;
    s_input.pendingWheelAt = screen;
}
float Input::WheelSteps()
{
    return s_input.wheel;
}
Vec2 Input::WheelPosition()
{
    return s_input.wheelAt;
}

void Input::Reset()
{
    // Pending input goes too, and a held press ends without IsPressEnded reporting it.
    s_input = {};
}

void Input::BeginFrame()
{
    s_input.began = false;
    s_input.ended = false;
    // Replayed in order, a press and release between two frames give began and ended both true
    // with held false, so a quick tap still registers.
    for (const auto& [kind, point] : s_input.pending)
    {
        s_input.position = point;
        switch (kind)
        {
        case PointerEvent::Press:
            if (!s_input.held)
                s_input.began = true;
            s_input.held = true;
            break;
        case PointerEvent::Move:
            break;
        case PointerEvent::Release:
            if (s_input.held)
                s_input.ended = true;
            s_input.held = false;
            break;
        }
    }
    s_input.pending.clear();
    s_input.wheel = s_input.pendingWheel;
    s_input.wheelAt = s_input.pendingWheelAt;
    // Only the steps are zeroed; position and source repeat in quiet frames.
    s_input.pendingWheel = 0.0f;
    s_input.source = s_input.pendingSource;
    s_input.keys = std::move(s_input.pendingKeys);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    s_input.pendingKeys.clear();
}

int Screen::Width()
{
    return s_screen.width;
}
int Screen::Height()
{
    return s_screen.height;
}
void Screen::SetSize(int width, int height)
{
    // Zero or negative sizes become 1, which keeps divisions by them defined.
    s_screen.width = width > 0 ? width : 1;
    s_screen.height = height > 0 ? height : 1;
}

} // namespace bv
