#pragma once
// Touch-like input: one pointer (the mouse in the window, injected points headless) and the
// keys of a keyboard or a gamepad, both as the same game keys. "Began" and "Ended" hold for
// exactly the frame in which they happened, a key for the frame it was pressed (held arrows
// and sticks repeat). Positions are screen pixels with the origin at the bottom left, y up.
#include "engine/Math.h"

#include <string>

namespace bv
{

enum class Key
{
    Back,       // Escape or Backspace, the pad's B, the phone's back key
    Fullscreen, // F11
    Left,       // Page Up or the left shoulder: the menu's previous tab
    Right,      // Page Down or the right shoulder: the menu's next tab
    Up,         // arrows, the d-pad and the left stick: focus or board cursor one step
    Down,
    West,
    East,
    Next,     // Tab: the next widget in reading order
    Previous, // Shift+Tab
    Activate, // Enter, Space, the pad's A: the focused widget or the board cursor's cell
    Hold,     // H, the pad's Y: the current figure into the hold slot
    Switch,   // N, the pad's X: the other figure follows the board cursor
    Cancel,   // C or Delete, the pad's X: the trace under way starts over
    RollBack, // R, the pad's left trigger
    Skip,     // S, the pad's right trigger
    Hint,     // I, the pad's right stick press: the hint at once
};

/// Where the latest input came from: the pointer hides the focus ring, keys and pads show it.
enum class InputSource
{
    Pointer,
    Keyboard,
    Gamepad,
};

class Input
{
public:
    [[nodiscard]] static bool IsPressBegan();
    [[nodiscard]] static bool IsPressHeld();
    [[nodiscard]] static bool IsPressEnded();
    [[nodiscard]] static Vec2 PressPosition();
    [[nodiscard]] static bool IsKeyDown(Key key);
    [[nodiscard]] static bool IsBackPressed() { return IsKeyDown(Key::Back); }
    /// Whether any key but the window's own came this frame (the player is at the keys).
    [[nodiscard]] static bool IsAnyKeyDown();
    /// Mouse-wheel steps turned this frame (positive away from the player: scroll up), and
    /// where the pointer stood; 0 on phones and headless unless injected.
    [[nodiscard]] static float WheelSteps();
    [[nodiscard]] static Vec2 WheelPosition();

    /// The source of the latest press, move or key (Pointer until anything came).
    [[nodiscard]] static InputSource LastSource();
    [[nodiscard]] static bool IsUsingKeys() { return LastSource() != InputSource::Pointer; }

    // What a backend (or a test) feeds in; takes effect in the next frame.
    static void InjectPress(Vec2 screen);
    static void InjectMove(Vec2 screen);
    static void InjectRelease(Vec2 screen);
    static void InjectKey(Key key, InputSource source = InputSource::Keyboard);
    static void InjectWheel(Vec2 screen, float steps);

private:
    friend class Engine;
    static void Reset();
    /// Turns what was injected since the last frame into this frame's state.
    static void BeginFrame();
};

/// Size of the drawing surface in pixels (the renderer's output, sharp on HiDPI screens).
class Screen
{
public:
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    static void SetSize(int width, int height);
};

} // namespace bv
