#pragma once
// A loaded Zibba or Murrel scene driven by injected touches: a press on a board cell, the
// finger moved cell by cell, release; taps on figures. Boards are written as ASCII art of
// their lowest rows (top line first, '#' filled, 'G' gold, '.' empty); rows above the
// drawing and columns right of it are empty.
#include "core/Figure.h"
#include "foundation/GameName.h"
#include "games/common/GameSceneFixture.h"
#include "games/zibba/ZibbaFigureHolder.h"

#include <string>
#include <vector>

namespace bv::test
{

class PentominoSceneTest : public GameSceneTest
{
protected:
    void SetUp() override;
    /// Which scene to load.
    [[nodiscard]] virtual GameName SceneGame() const { return GameName::Zibba; }

    /// Steps until the game accepts moves (not paused, board still, a current figure).
    static void WaitUntilReady(int maxFrames = 900) { StepUntil(IsReady, maxFrames); }
    [[nodiscard]] static bool IsReady();

    /// The template name of a shape in the loaded scene ("Figure_L", "FigureMurrel_L").
    [[nodiscard]] std::string TemplateName(ZibbaShape shape) const;
    /// Replaces the slots by fresh figures of these shapes and lets them come to rest.
    void DealLine(ZibbaShape next, ZibbaShape current);

    static void SetBoard(const std::string& ascii);
    /// The whole board, top row first ('#' filled, 'G' gold, '*' traced, '.' empty).
    [[nodiscard]] static std::string BoardAscii();
};

/// The same over both games.
class BothPentominoScenesTest : public PentominoSceneTest,
                                public testing::WithParamInterface<GameName>
{
protected:
    [[nodiscard]] GameName SceneGame() const override { return GetParam(); }
};

/// "Zibba" or "Murrel", for test names.
std::string GameParamName(const testing::TestParamInfo<GameName>& info);

using Cells = std::vector<Vec2Int>;
/// The cells in one order and each once, so that traces compare whatever way they were walked.
Cells Sorted(Cells cells);

} // namespace bv::test
