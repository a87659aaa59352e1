#pragma once
// Fixed-seed replays: a recorded game played move by move through the input, the board, the
// slots and the score checked after every move against what was recorded.
#include "core/Figure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bv::test
{

/// One recorded move; `Gesture` is what the finger does (the cells traced, the cell tapped).
template <class Gesture> struct RecordedMove
{
    const char* figure;  // what the current slot holds before the move
    Gesture gesture;     // cells traced (pressed on the first, lifted on the last), a cell tapped
    const char* board;   // the board after the move
    const char* current; // the slots after the move
    const char* next;
    int score;
};

/// The name of the figure's object, empty when there is none.
[[nodiscard]] std::string NameOf(const Ref<Figure>& figure);

/// Checks the first deal against the run's first slots; fatal when they differ.
void CheckFirstDeal(const char* current, const char* next);
/// Checks a game that is on, with `figure` in the current slot; fatal when not.
void CheckBeforeMove(const char* figure);
/// Checks the board drawing, the slots and the score after a move; fatal on a board or a
/// score that differ.
void CheckAfterMove(const std::string& boardAscii, const char* board, const char* current,
                    const char* next, int score);

/// Plays the run: `settle` lets the game take the next move, `play` makes one through the
/// input, `boardAscii` draws the board as the run recorded it. Stops at the first fatal
/// failure; call it under ASSERT_NO_FATAL_FAILURE.
template <class Gesture>
void PlayRecordedRun(const std::vector<RecordedMove<Gesture>>& run,
                     const std::function<void()>& settle,
                     const std::function<void(const Gesture&)>& play,
                     const std::function<std::string()>& boardAscii)
{
    for (size_t i = 0; i < run.size(); ++i)
    {
        const RecordedMove<Gesture>& move = run[i];
        SCOPED_TRACE(testing::Message() << "move " << i + 1);
        settle();
        ASSERT_NO_FATAL_FAILURE(CheckBeforeMove(move.figure));
        play(move.gesture);
        settle();
        ASSERT_NO_FATAL_FAILURE(
            CheckAfterMove(boardAscii(), move.board, move.current, move.next, move.score));
    }
}

} // namespace bv::test
