#pragma once
// Touch-like input: one pointer (the mouse in the window, injected points headless) and the
// back key. "Began" and "Ended" hold for exactly the frame in which they happened.
// Positions are screen pixels with the origin at the bottom left, y up.
#include "engine/Math.h"

#include <string>

namespace bv
{

enum class Key
{
    Back,       // Escape in the window, the phone's back key
    Fullscreen, // F11
    Left,       // Left arrow or Page Up: the menu's previous tab
    Right,      // Right arrow or Page Down: the menu's next tab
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
    /// Mouse-wheel steps turned this frame (positive away from the player: scroll up), and
    /// where the pointer stood; 0 on phones and headless unless injected.
    [[nodiscard]] static float WheelSteps();
    [[nodiscard]] static Vec2 WheelPosition();

    // What a backend (or a test) feeds in; takes effect in the next frame.
    static void InjectPress(Vec2 screen);
    static void InjectMove(Vec2 screen);
    static void InjectRelease(Vec2 screen);
    static void InjectKey(Key key);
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
