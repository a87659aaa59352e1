#pragma once
// Dravik's rules: the move scores its matched blocks as well as its rows, and the game is
// over when no cell is left empty. The end check looks half a second after the move, while
// play goes on.
#include "core/GameController.h"

namespace bv
{

class GameControllerDravik : public Behaviour<GameControllerDravik, GameController>
{
public:
    /// Seconds between a move and the end-of-game look.
    static constexpr float kEndCheckDelay = 0.5f;

    int MultiColorBlock = 0; // percent of deals that are the multi-colour block
    int MatchBonus = 0;      // 0: each matched block scores 1; else the growing bonus cap

    void InitFeatures() override;
    /// True when no cell is empty.
    [[nodiscard]] bool GetGameOverState() override;
    Routine CheckEndOfGameRoutine() override;

    /// The move's score: the fixed points plus combo times (rows, row bonus, matched part).
    [[nodiscard]] int CalculateScore(int rowsCount, int combo, int matchetBlocks);
    using GameController::CalculateScore;
    /// n without the bonus; with it 1 + 2 + ... + min(MatchBonus, n) (0 for n <= 0).
    [[nodiscard]] int GetBonusScorePerMathcedBlocks(int matchedBlocksCount) const;
};

} // namespace bv
