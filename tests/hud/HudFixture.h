#pragma once
// A real Korvid scene with its HUD, for the score, the floating text, the task bar, the
// achievement banner and the flying icons. Moves are reported as the board reports them.
#include "games/common/GameFixture.h"

#include "progression/Task.h"

#include <optional>
#include <string>

namespace bv::test
{

class HudTest : public GameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads Korvid (for `task` when given) with `record` as the game's best score, and runs
    /// until the HUD controller has taken over.
    static void StartKorvid(int record, std::optional<Task> task = std::nullopt);
    /// A task of Korvid: remove `target` rows, paying the gold and experience given.
    [[nodiscard]] static Task RowsTask(int target, int gold = 10, int xp = 5);

    /// One scoring move: the score goes to `score`, then the board's move event.
    static void Move(int score, int addedScore, int rows, int combo);

    [[nodiscard]] static std::string TextOf(const std::string& object);
    [[nodiscard]] static bool IsShown(const std::string& object);
    /// Runs frames until `done` holds, at most `maxFrames`; whether it held.
    template <class F> static bool StepUntil(F done, int maxFrames = 600)
    {
        for (int frame = 0; frame < maxFrames; ++frame)
        {
            if (done())
                return true;
            StepFrames(1);
        }
        return done();
    }
};

} // namespace bv::test
