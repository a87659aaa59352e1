#pragma once
// The game scene's HUD components: the lines count and the game-over dialog's final score
// line, and the hand-over of the built game to the HUD controller.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Text;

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
    /// Once the game is built: the lines it starts with (a restored game's).
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

    /// The record the score is measured against: the stored one when the game started.
    [[nodiscard]] int Record() const;

private:
    void OnLines(int count);
    void ShowLines();
    void OnEnd(bool isGameOver);

    int m_lines = 0;
    bool m_startShown = false;
};

/// Hands the game over to the HUD controller once the start sequence has built it.
class GameUIStarter : public Behaviour<GameUIStarter>
{
public:
    void LateUpdate() override;
};

} // namespace bv
