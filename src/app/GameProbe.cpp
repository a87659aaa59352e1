/*
 * Fills the run's AutomationProbe with functions that read the game through its static instances.
 * They capture nothing and look their objects up again on each call, so one installation serves
 * scene after scene. A scene without the object asked for gives none, which the client reads as
 * null. Helpers turn cells, slots and figures into letters, names and JSON. The `place` function
 * stands apart from the readers: it makes a move and so changes the game.
 */
#include "app/GameProbe.h"

#include "app/AutomationProbe.h"
#include "art/DravikArt.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GameTimer.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "core/Hint.h"
#include "engine/GameObject.h"
#include "games/dravik/DrawBlocks_Dravik.h"
#include "games/dravik/GridDravik.h"
#include "hud/DlgAbstract.h"
#include "menus/TabsController.h"
#include "online/AppTimer.h"
#include "progression/GameStatistics.h"
#include "services/FeedbackHistory.h"
#include "services/SplashScreen.h"

#include <array>
#include <memory>

namespace bv
{

namespace
{
// Turns a cell's state into its board letter. A null cell gives a space, not an empty string, so
// each row keeps one character per column. The switch has no default, so a state outside the four
// cases ends at '?'.
char CellSymbol(const GridCell* cell)
{
    if (!cell)
        return ' '; // cleared, nothing moved in yet
    switch (cell->State)
    {
    case GridCellState::Empty:
        return '.';
    case GridCellState::Full:
        return '#';
    case GridCellState::Drawed:
        return '*';
    case GridCellState::Gold:
        return 'G';
    }
    return '?';
}

// Dravik's placed blocks by colour, in the colour order of its pictures; the multi-colour
// block that matches them all reads 'm'.
constexpr char kDravikColourLetters[] = "rbgyp";
// sizeof counts the closing zero of the literal: "rbgyp" takes 6 bytes for 5 letters. If a colour
// were added to the pictures alone, Symbol would read past the letters, so the build stops here
// instead.
static_assert(sizeof(kDravikColourLetters) - 1 == dravikart::kBlockColourCount);
constexpr char kDravikMultiLetter = 'm';

/// Tells a Dravik block's colour by its picture: the pictures are made once and shared.
class DravikColours
{
public:
    // Keeps plain addresses for comparison and never reads through them. This relies on the art
    // functions handing out the same shared picture for a colour each time.
    DravikColours()
    {
        for (int i = 0; i < dravikart::kBlockColourCount; ++i)
            m_pictures[static_cast<size_t>(i)] = dravikart::ColourBlock(i).get();
        m_multi = dravikart::MultiColourBlock().get();
    }

    // Compares pictures for traced cells alone; empty, full, gold and null cells get their usual
    // letter from CellSymbol.
    [[nodiscard]] char Symbol(const GridCell* cell) const
    {
        if (!cell || cell->State != GridCellState::Drawed)
            return CellSymbol(cell);
        // Holding the shared pointer keeps the picture alive while its address is compared.
        const std::shared_ptr<Sprite> shown = cell->MySprite();
        const Sprite* picture = shown.get();
        if (picture && picture == m_multi)
            return kDravikMultiLetter;
        for (size_t i = 0; i < m_pictures.size(); ++i)
            if (picture && picture == m_pictures[i])
                return kDravikColourLetters[i];
        return CellSymbol(cell); // a picture of no colour
    }

private:
    std::array<const Sprite*, dravikart::kBlockColourCount> m_pictures{};
    const Sprite* m_multi = nullptr;
};

// An empty slot gives none rather than an empty name, so a client can tell the two apart.
std::optional<std::string> SlotName(const Ref<Figure>& figure)
{
    if (const Figure* f = figure.Get())
        return f->gameObject().Name();
    return std::nullopt;
}

// The figure slots and the score are static and can be read without a controller. Callers ask here
// first, so that a menu scene answers none instead of leftover values.
bool InGame()
{
    return GameController::instance.IsValid();
}

// Where a client presses to pick a figure up and how the figure lies around the finger, so
// that a test in any language can aim a drag at a board cell the way a player does.
nlohmann::ordered_json DescribeFigure(const Ref<Figure>& ref)
{
    Figure* figure = ref.Get();
    // A null pointer becomes JSON null, so an empty slot keeps its member in the answer.
    if (!figure)
        return nullptr;
    const Vec2 center = figure->CenterOfFigure();
    const Vec2 toCenter = figure->GetVectorToCenter(1.0f);
    nlohmann::ordered_json shapes = nlohmann::ordered_json::array();
    for (const Shape& shape : figure->Shapes)
    {
        // Two numbers in braces become the JSON array [x, y]. The library makes an object member
        // of such a pair only when the first part is a string.
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (const Vec2Int p : shape.m_points)
            points.push_back({p.x, p.y});
        shapes.push_back(std::move(points));
    }
    // Each inner list starts with a string, so the outer braces build an object, while the number
    // pairs inside become arrays. The ordered JSON type keeps the members in the order written.
    return {{"name", figure->gameObject().Name()},
            {"center", {center.x, center.y}},
            {"toCenter", {toCenter.x, toCenter.y}},
            {"shapes", std::move(shapes)}};
}
} // namespace

// Assigns each member anew, so a second call replaces the functions and does no harm. Entries of
// `extra` under names other than "figures" stay as they are.
void InstallGameProbe()
{
    AutomationProbe& probe = AutomationProbe::Get();
    probe.board = []() -> std::optional<std::vector<std::string>>
    {
        const Grid* grid = Grid::instance.Get();
        // A grid can exist before its cells do, so the board answers none until the grid reports
        // that it is instantiated.
        if (!grid || !grid->IsInstantiatedGrid)
            return std::nullopt;
        // Doubles as the flag for a Dravik board: it is filled for that grid type alone, and the
        // loop below picks the letter function by it.
        std::optional<DravikColours> dravik;
        if (dynamic_cast<const GridDravik*>(grid))
            dravik.emplace();
        std::vector<std::string> rows;
        // Cell y counts upwards but the answer starts with the top row. With 8 rows the first
        // string is y = 7 and the last is y = 0, so string r holds y = 7 - r.
        for (int y = grid->Rows() - 1; y >= 0; --y)
        {
            std::string row;
            for (int x = 0; x < grid->Columns(); ++x)
            {
                const GridCell* cell = grid->GetCell(x, y);
                row += dravik ? dravik->Symbol(cell) : CellSymbol(cell);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    };
    probe.slots = []() -> std::optional<AutomationSlots>
    {
        if (!InGame())
            return std::nullopt;
        // The values are matched to AutomationSlots by position: current, next, hold, drag.
        // Reordering the struct's members would swap the slots without a compile error.
        return AutomationSlots{
            SlotName(GameController::CurrentFigure), SlotName(GameController::NextFigure),
            SlotName(GameController::HoldFigure), SlotName(GameController::DragFigure)};
    };
    probe.score = []() -> std::optional<int64_t>
    {
        if (!InGame())
            return std::nullopt;
        return GameController::CurrScore();
    };
    probe.combo = []() -> std::optional<int64_t>
    {
        const GameController* controller = GameController::instance.Get();
        if (!controller)
            return std::nullopt;
        return controller->ComboCounter;
    };
    probe.lines = []() -> std::optional<int64_t>
    {
        if (!InGame())
            return std::nullopt;
        return GameStatistics::Instance().CurrentDeletedRowsCount();
    };
    probe.moving = []() -> std::optional<bool>
    {
        const Grid* grid = Grid::instance.Get();
        if (!grid)
            return std::nullopt;
        return grid->IsMoving;
    };
    probe.timer = []() -> std::optional<double>
    {
        // TimeLeft is static and would read even with no timer, so the instance is checked first.
        if (!GameTimer::instance.IsValid())
            return std::nullopt;
        return static_cast<double>(GameTimer::TimeLeft);
    };
    probe.dialogs = []() -> std::optional<std::vector<std::string>>
    {
        // With no dialog open the answer is an empty list, not none. Null entries of the stack are
        // skipped, and the rest keep their order.
        std::vector<std::string> names;
        for (const DlgAbstract* dialog : DlgAbstract::ActiveScreens())
            if (dialog)
                names.push_back(dialog->gameObject().Name());
        return names;
    };
    probe.tab = []() -> std::optional<int>
    {
        const TabsController* tabs = TabsController::instance.Get();
        if (!tabs)
            return std::nullopt;
        return tabs->ActiveTabIndex();
    };
    probe.shade = []() -> std::optional<bool>
    {
        const SplashScreen* shade = SplashScreen::instance.Get();
        if (!shade)
            return std::nullopt;
        return shade->IsShadowOn();
    };
    probe.hintCells = []() -> std::optional<std::vector<Vec2Int>>
    {
        const Hint* hint = Hint::instance.Get();
        // A missing hint, a hint that is not playing and one without cells are the same to the
        // client: nothing is marked.
        if (!hint || !hint->IsHintPlaying() || hint->AvaliableCells().empty())
            return std::nullopt;
        std::vector<Vec2Int> cells;
        // Where the hint puts its markers: the cell at the place's whole coordinates.
        for (const Vec2 p : hint->AvaliableCells())
            cells.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
        return cells;
    };
    probe.clock = []() -> std::optional<AutomationClock>
    {
        // Asking the clock would make it and start a fetch: only a clock the game made reads.
        if (!AppTimer::HasInstance())
            return std::nullopt;
        return AutomationClock{AppTimer::AppTime(), AppTimer::IsConnectedToServer()};
    };
    probe.sounds = []() -> std::optional<std::vector<std::string>>
    { return FeedbackHistory::RecentSounds(); };
    probe.soundsPlayed = []() -> std::optional<int64_t> { return FeedbackHistory::SoundCount(); };
    probe.vibrations = []() -> std::optional<int64_t> { return FeedbackHistory::VibrationCount(); };
    // Leaves out the dragged figure, which `slots` names. Outside a game the whole member is null,
    // while an empty slot within a game is null by itself.
    probe.extra["figures"] = []() -> nlohmann::ordered_json
    {
        if (!InGame())
            return nullptr;
        return {{"current", DescribeFigure(GameController::CurrentFigure)},
                {"next", DescribeFigure(GameController::NextFigure)},
                {"hold", DescribeFigure(GameController::HoldFigure)}};
    };
    // Refuses the move while the game is paused, cells are moving or a figure is being dragged.
    // Otherwise it moves at once, and the cells returned are those asked of the figure before the
    // move, since the move may use the figure up.
    probe.place = []() -> std::optional<std::vector<Vec2Int>>
    {
        Grid* grid = Grid::instance.Get();
        const GameController* controller = GameController::instance.Get();
        Figure* figure = GameController::CurrentFigure.Get();
        if (!grid || !controller || !figure || controller->IsPause || grid->IsMoving ||
            GameController::DragFigure.IsValid())
            return std::nullopt;
        const std::vector<Vec2> place = figure->GetAvaliablePlaceOnGrid();
        // A place with fewer cells than the figure has blocks counts as no place: four cells for a
        // five-block figure answer none.
        if (place.empty() || static_cast<int>(place.size()) < figure->BlockCount())
            return std::nullopt;
        // Dravik's block is put down by its input, which colours the cell before the move.
        const Ref<GameObject> taps = GameObject::Find("DrawBlocks");
        auto* dravik = taps ? taps->GetComponent<DrawBlocks_Dravik>() : nullptr;
        // Dravik's input takes a single cell, so just the first cell of the place is looked up for
        // it.
        GridCell* first = grid->GetCell(static_cast<int>(place[0].x), static_cast<int>(place[0].y));
        // Without Dravik's input in the scene, or without a cell at that place, the whole place
        // goes to the grid as a normal player move.
        if (dravik && first)
            dravik->PlaceBlock(*first);
        else
            grid->PlayerMove(place);
        std::vector<Vec2Int> cells;
        for (const Vec2 p : place)
            cells.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
        return cells;
    };
    probe.cellToWorld = [](Vec2Int cell) -> std::optional<Vec2>
    {
        const Grid* grid = Grid::instance.Get();
        // The range is checked here so that coordinates from a client never reach GetCell out of
        // bounds. On a 10-column board, x = 10 answers none.
        if (!grid || cell.x < 0 || cell.y < 0 || cell.x >= grid->Columns() ||
            cell.y >= grid->Rows())
            return std::nullopt;
        // A cell that is moving reports where it is now; the square boards put cell [x, y]
        // at world (x, y) and the hexagonal one shifts its odd columns, so ask the cell.
        if (const GridCell* c = grid->GetCell(cell.x, cell.y))
            return c->transform().Position().XY();
        // The coordinates are on the board, but the cell has been cleared and nothing has moved in
        // yet.
        return std::nullopt;
    };
}

} // namespace bv
