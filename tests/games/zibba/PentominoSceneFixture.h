#pragma once
// A loaded Zibba or Murrel scene driven by injected touches: a press on a board cell, the
// finger moved cell by cell, release; taps on figures. Boards are written as ASCII art of
// their lowest rows (top line first, '#' filled, 'G' gold, '.' empty); rows above the
// drawing and columns right of it are empty.
#include "core/Figure.h"
#include "core/GameName.h"
#include "games/zibba/ZibbaFigureHolder.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace bv::test
{

class PentominoSceneTest : public EngineTest
{
protected:
    void SetUp() override;
    /// Which scene to load.
    [[nodiscard]] virtual GameName SceneGame() const { return GameName::Zibba; }

    static void WaitUntilReady(int maxFrames = 900);
    [[nodiscard]] static bool IsReady();
    static void WaitAtRest(const Ref<Figure>& figure, int maxFrames = 240);
    /// The template name of a shape in the loaded scene ("Figure_L", "FigureMurrel_L").
    [[nodiscard]] std::string TemplateName(ZibbaShape shape) const;
    /// Replaces the slots by fresh figures of these shapes and lets them come to rest.
    void DealLine(ZibbaShape next, ZibbaShape current);
    /// Opens the hold zone as if its feature were bought.
    static void EnableHoldZone();

    static void SetBoard(const std::string& ascii);
    /// The whole board, top row first ('#' filled, 'G' gold, '.' empty).
    [[nodiscard]] static std::string BoardAscii();
    [[nodiscard]] static std::vector<Vec2Int> CellsTagged(const char* tag);

    [[nodiscard]] static Vec2 ScreenOf(Vec2 world);
    /// Presses on the first cell and moves over the others in order, one frame each; the
    /// finger stays down.
    static void Trace(const std::vector<Vec2Int>& cells);
    static void Lift();
    /// Traces the cells the way a finger would: from the first, always to a neighbouring
    /// cell, back over traced cells where the figure branches; then lifts.
    static void TraceByFinger(const std::vector<Vec2Int>& cells);
    /// A press on the figure released in the next frame.
    static void Tap(const Figure& figure);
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

} // namespace bv::test
