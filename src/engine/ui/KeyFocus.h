#pragma once
// Playing without a mouse: one widget has the keyboard's and the pad's focus, shown by a
// ring. The focus goes to what a click could reach right now: the interactable buttons that a
// press at their centre would hit (so those of the top-most dialog while one is open, and those
// of the shown tab or screen otherwise), plus the world's region when a scene lends it (the
// board, which then takes the arrows itself). Nothing registers: a new screen takes part as it
// is built. Text fields take part as buttons do. A dialog that opens over the focus takes it; when
// it closes the focus goes back to the widget it was taken from.
//
// A ButtonShortcut beside a button clicks it from anywhere while it is reachable.
// Keys (Input): Up, Down, West, East move to the nearest target that way; Next and Previous
// walk the reading order (rows from the top, left to right); Activate clicks the focused
// button. A button scrolled out of its scroll view is scrolled in when it takes the focus.
// The ring shows only while keys or a pad are in use; the first key after the mouse only
// brings the ring back.
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <optional>
#include <vector>

namespace bv
{

class Button;
class InputField;

namespace detail
{
void UiProcessInput();
void UiShutdown();
} // namespace detail

/// A key that clicks the Button on the same object, wherever the focus is, while a click
/// could reach the button (an aid's key in a game).
class ButtonShortcut : public Behaviour<ButtonShortcut>
{
public:
    Key key = Key::Activate;
};

class KeyFocus
{
public:
    /// The focused button, or nullptr (nothing, a field, or the world's region).
    [[nodiscard]] static Button* Focused();
    /// The focused text field, or nullptr; Activate on it starts the typing.
    [[nodiscard]] static InputField* FocusedField();
    /// Whether the world's region has the focus: the board's cursor then takes the keys.
    [[nodiscard]] static bool IsWorldFocused();
    /// True for a key of this frame that is the world's to use: the world has the focus and
    /// the key did not just move the focus.
    [[nodiscard]] static bool IsWorldKeyDown(Key key);
    /// Moves the focus (a screen's preferred first widget); ignored for a button nothing can
    /// reach.
    static void Focus(Button& button);

    /// The world lends this screen rect (pixels) to the focus order, until cleared; the
    /// scene's cursor calls it while it is active.
    static void SetWorldRegion(std::optional<Rect> screenRect);
    /// Where the ring goes while the world has the focus (the cursor's cell); none: around
    /// the region.
    static void SetWorldRing(std::optional<Rect> screenRect);

    /// Every button the focus can reach now, in reading order; the world's region is a
    /// nullptr entry (text fields are left out).
    [[nodiscard]] static std::vector<Button*> Targets();
    /// The focus ring this frame in screen pixels; none while the pointer is in use or
    /// nothing has the focus.
    [[nodiscard]] static std::optional<Rect> RingRect();

private:
    friend void detail::UiProcessInput();
    friend void detail::UiShutdown();
    static void ProcessInput();
    static void Reset();
};

} // namespace bv
