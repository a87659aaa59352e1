#pragma once
// The HUD and the dialogs of every game scene: the score with the game's record (a
// ScoreImage), the lines of this game where the scene wants them, the floating text of each
// scoring move, the achievement banner, the flying coins and experience, the exit button;
// and the game's dialogs (game over, task complete, task failure, task information, exit)
// with the HUD controller that opens them.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "art/Catalogue.h"

#include <string>

namespace bv
{

class Button;
class GameObject;
class Text;
class Transform;
class UIRect;

struct GameHudSettings
{
    bool showLines = false;     // a "LINES" count under the record (Lantoro counts columns too)
    float slotLabelsX = 380.0f; // "HOLD" and "NEXT" above the header's slots, from the centre
    bool slotLabels = true;
};

/// Counts the lines where the scene shows them and writes the final score into the
/// game-over dialog when the game ends.
class GameHud : public Behaviour<GameHud>
{
public:
    Ref<Text> m_linesText; // or none
    Ref<Text> m_finalText; // the game-over dialog's score line

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnCloned(const CloneMap& map) override;

    /// The record the score is measured against: the stored one when the game started.
    [[nodiscard]] int Record() const;

private:
    void OnLines(int count);
    void OnEnd(bool isGameOver);

    int m_lines = 0;
};

/// A square HUD button with an icon, as the corner and task buttons are made.
Button& AddHudIconButton(const std::string& name, Transform* parent, const UIRect& rect,
                         art::Icon icon, Color face);

/// Adds the scene's "Canvas" with the display, the corner buttons, the "Dialogs" layer with
/// the game's dialogs, the "GameUIController" and the loading overlay. Call it before the
/// aids and the task texts, which share the canvas.
GameHud& AddGameHud(const GameHudSettings& settings);

} // namespace bv
