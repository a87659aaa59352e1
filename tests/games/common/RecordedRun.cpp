/*
 * Compares the live slots, board and score with the recorded ones for the replay loop.
 */
#include "games/common/RecordedRun.h"

#include "core/GameController.h"
#include "engine/GameObject.h"

namespace bv::test
{

std::string NameOf(const Ref<Figure>& figure)
{
    // An empty slot is therefore recorded as an empty string.
    return figure ? figure->gameObject().Name() : std::string();
}

void CheckFirstDeal(const char* current, const char* next)
{
    ASSERT_EQ(NameOf(GameController::CurrentFigure), current);
    ASSERT_EQ(NameOf(GameController::NextFigure), next);
}

void CheckBeforeMove(const char* figure)
{
    ASSERT_FALSE(GameController::instance->IsEndOfGame());
    ASSERT_EQ(NameOf(GameController::CurrentFigure), figure);
}

void CheckAfterMove(const std::string& boardAscii, const char* board, const char* current,
                    const char* next, int score)
{
    ASSERT_EQ(boardAscii, board);
    // The slot names do not stop the check, so the score is still compared when one differs; a
    // wrong current figure is fatal in the next CheckBeforeMove.
    EXPECT_EQ(NameOf(GameController::CurrentFigure), current);
    EXPECT_EQ(NameOf(GameController::NextFigure), next);
    ASSERT_EQ(GameController::CurrScore(), score);
}

} // namespace bv::test
