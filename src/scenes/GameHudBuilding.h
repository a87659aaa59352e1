#pragma once
// The HUD of every game scene: the score with the game's record (a ScoreImage), the lines of
// this game where the scene wants them, the floating text of each scoring move, the
// achievement banner, the flying coins and experience, the exit button; the game's dialogs
// with the HUD controller that opens them; and the loading overlay.
#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace bv
{

class Button;
class GameHud;
class GameObject;
class Transform;
class UIRect;

struct GameHudSettings
{
    bool showLines = false;     // a "LINES" count under the record (Lantoro counts columns too)
    float slotLabelsX = 380.0f; // "HOLD" and "NEXT" above the header's slots, from the centre
    bool slotLabels = true;
};

/// Adds the scene's "Canvas" with the display, the corner buttons, the "Dialogs" layer with
/// the game's dialogs, the "GameUIController" and the loading overlay. Call it before the
/// aids and the task texts, which share the canvas.
GameHud& AddGameHud(const GameHudSettings& settings);

/// The flying coins, gems and stars (FlyObjectsEffect) on a canvas of their own, over
/// everything but the loading.
void AddFlyObjectsEffect();

/// A square HUD button with an icon, as the corner and task buttons are made.
Button& AddHudIconButton(const std::string& name, Transform* parent, const UIRect& rect,
                         art::Icon icon, Color face);
/// A picture that takes no touches.
Ref<GameObject> AddHudIcon(const std::string& name, Transform* parent, const UIRect& rect,
                           art::Icon icon, Color color);

/// Calls `action` on `target` when the button is clicked, while the target lives.
template <class T> void BindButton(Button& button, const Ref<T>& target, void (T::*action)())
{
    button.AddListener(
        [target, action]
        {
            if (T* t = target.Get())
                (t->*action)();
        });
}

} // namespace bv
