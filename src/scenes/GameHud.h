#pragma once
// The score display and the dialogs of every game scene: the score under the header, the
// game's record beside it, the lines of this game where the scene wants them; the exit and
// task-info buttons in the top corners; and the game's dialogs (game over, task complete,
// task failure, task information, exit) with the HUD controller that opens them.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace bv
{

class GameObject;
class Text;

struct GameHudSettings
{
    bool showLines = false;     // a "LINES" count under the record (Lantoro counts columns too)
    float slotLabelsX = 380.0f; // "HOLD" and "NEXT" above the header's slots, from the centre
    bool slotLabels = true;
};

/// Keeps the texts of the display current and writes the final score into the game-over
/// dialog when the game ends.
class GameHud : public Behaviour<GameHud>
{
public:
    Ref<Text> m_scoreText;
    Ref<Text> m_bestText;
    Ref<Text> m_linesText; // or none
    Ref<Text> m_finalText; // the game-over dialog's score line

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

    /// The record the score is measured against: the stored one when the game started.
    [[nodiscard]] int Record() const;

private:
    void OnLines(int count);
    void OnEnd(bool isGameOver);

    int m_shownScore = -1;
    int m_lines = 0;
};

/// Adds the scene's "Canvas" with the display, the corner buttons, the "Dialogs" layer with
/// the game's dialogs, the "GameUIController" and the loading overlay. Call it before the
/// aids and the task texts, which share the canvas.
GameHud& AddGameHud(const GameHudSettings& settings);

} // namespace bv
