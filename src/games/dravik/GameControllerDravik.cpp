/*
 * Reads Dravik's two feature values and applies them to scoring, and decides when the game is
 * over. The grid calls CalculateScore once per move.
 */
#include "games/dravik/GameControllerDravik.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace bv
{

void GameControllerDravik::InitFeatures()
{
    InitCommonFeatures();
    MultiColorBlock = ReadFeatureValue("MultiColor", 0);
    MatchBonus = ReadFeatureValue("MatchBonus", 0);
}

bool GameControllerDravik::GetGameOverState()
{
    return !GameObject::FindWithTag("Empty").IsValid();
}

int GameControllerDravik::GetBonusScorePerMathcedBlocks(int matchedBlocksCount) const
{
    if (MatchBonus == 0)
        return matchedBlocksCount;
    // With MatchBonus 5, three matched blocks give 1+2+3 = 6, and eight are capped at five and
    // give 15.
    const int n = std::min(MatchBonus, matchedBlocksCount);
    return n > 0 ? n * (n + 1) / 2 : 0;
}

int GameControllerDravik::CalculateScore(int rowsCount, int combo, int matchetBlocks)
{
    // Summed and multiplied in 64 bits so large feature values cannot wrap before AddClamped adds
    // the result.
    const int64_t perCombo = int64_t{GetScorePerRows(rowsCount)} +
                             int64_t{GetBonusScorePerRows(rowsCount)} +
                             int64_t{GetBonusScorePerMathcedBlocks(matchetBlocks)};
    return AddClamped(MinScoreByMove, int64_t{combo} * perCombo);
}

Routine GameControllerDravik::CheckEndOfGameRoutine()
{
    // Play goes on meanwhile; a new move restarts the look.
    co_await Wait::Seconds(kEndCheckDelay);
    // A pause that is on when the delay ends holds the check back until play resumes.
    while (IsPause)
        co_await Wait::NextFrame();
    EndGameIfOver();
}

} // namespace bv
