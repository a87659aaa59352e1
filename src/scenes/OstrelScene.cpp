#include "scenes/OstrelScene.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/CameraController.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "core/HintEffectSquare.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "games/ostrel/DrawFigureOstrel.h"
#include "games/ostrel/FigureOstrel.h"
#include "games/ostrel/FigureSpawnerOstrel.h"
#include "games/ostrel/GameControllerOstrel.h"
#include "games/ostrel/GridOstrel.h"
#include "scenes/GameAids.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/TaskTimerView.h"
#include "scenes/TutorialBuilding.h"
#include "tutorials/DrawFigureOstrel_Tutorial.h"
#include "tutorials/GameTutorialOstrel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The board size is in OstrelSceneSettings.
// Flat-topped hexagons one unit between flat edges: columns 0.866 apart, odd ones half a
// cell lower, so the cells interlock without gaps.
constexpr float kXDelta = 0.8660254f;
constexpr float kYDelta = 0.5f;
constexpr float kHexHalfWidth = 0.5773503f; // centre to corner
// Camera band left for the board (shares of the screen height) and side margin (world).
constexpr float kTopPadding = 0.24f;
constexpr float kBottomPadding = 0.2f;
constexpr float kSidePadding = 1.0f;
// Slots, in world units from the board's edges: the current slot under the middle, hold
// and next above the left and right ends.
constexpr SlotLayout kSlotLayout{.currentBelow = 3.0f, .headerAbove = 1.9f, .headerInset = 0.9f};
constexpr float kSlotPanelSize = 2.9f;
// Figure sizes in each slot.
constexpr SlotScales kSlotScales{.current = 0.7f, .next = 0.5f, .hold = 0.5f};
// Extra tap area around a figure's blocks, world units at full size.
constexpr float kColliderMargin = 0.8f;
// Cells: how fast they slide into place, and the wait before they start.
constexpr float kCellSpeed = 12.0f;
constexpr float kCellDelay = 0.05f;
constexpr float kFallInterval = 0.01f;
// Board frame around the outer cells, world units.
constexpr float kBoardMargin = 0.18f;
// The thrown cells end here, out of view below the board.
constexpr float kDeathAreaY = -14.0f;
// Seconds without a touch before the hint shows where the current figure fits.
constexpr float kHintDelay = 5.0f;
// Physics layers.
constexpr GameLayers kLayers{};
// Which colour each family of figures wears (palette index; -1 the light single cell).
struct FamilyColour
{
    OstrelShape first;
    OstrelShape last;
    int colour;
};
constexpr FamilyColour kColours[] = {
    {OstrelShape::Figure_O_vertical, OstrelShape::Figure_O_horizontal, 2},
    {OstrelShape::Figure_P_0, OstrelShape::Figure_P_300_mirror, 5},
    {OstrelShape::Figure_C_0, OstrelShape::Figure_C_300, 1},
    {OstrelShape::Figure_I_0, OstrelShape::Figure_I_135, 4},
    {OstrelShape::Figure_S_0, OstrelShape::Figure_S_135_mirror, 3},
    {OstrelShape::Figure_Y, OstrelShape::Figure_Y_mirror, 6},
    {OstrelShape::Figure_J_0, OstrelShape::Figure_J_300, 0},
    {OstrelShape::Figure_L_0, OstrelShape::Figure_L_300, 7},
    {OstrelShape::Figure_Single, OstrelShape::Figure_Single, -1},
};
constexpr Color kSingleColour = Color::Rgb(226, 230, 242);
// The tutorial's figures in the order it asks for them; the names key its target cells.
// The second one is traced from an odd column as a flat zig-zag.
struct TutorialFigure
{
    const char* name;
    OstrelShape shape;
};
constexpr TutorialFigure kTutorialFigures[] = {
    {"FigureOstrel_P_60", OstrelShape::Figure_P_60},
    {"FigureOstrel_S_45", OstrelShape::Figure_S_45_mirror},
    {"FigureOstrel_P_0_mirror", OstrelShape::Figure_P_0_mirror},
};
// ----------------------------------------------------------------------------------------

Color ColourOf(OstrelShape type)
{
    for (const FamilyColour& c : kColours)
        if (type >= c.first && type <= c.last)
            return c.colour < 0 ? kSingleColour : art::PaletteColor(c.colour);
    return kSingleColour;
}

/// Where a point of "Shape_1" sits relative to its anchor: a point in an odd column offset
/// lands in a column of the other parity, half a cell lower.
Vec2 LocalOfPoint(Vec2Int p)
{
    const float shift = IsOddColumn(p.x) ? kYDelta : 0.0f;
    return {kXDelta * static_cast<float>(p.x), static_cast<float>(p.y) - shift};
}

/// The flat hexagon of a cell, counter-clockwise from the right corner.
std::vector<Vec2> HexPolygon()
{
    const float h = kHexHalfWidth;
    return {{h, 0.0f},  {h / 2.0f, 0.5f},   {-h / 2.0f, 0.5f},
            {-h, 0.0f}, {-h / 2.0f, -0.5f}, {h / 2.0f, -0.5f}};
}

Ref<GameObject> MakeCellTemplate()
{
    Ref<GameObject> cell = GameObject::CreateTemplate("Cell");
    cell->SetTag("Empty");
    cell->SetLayer(kLayers.cell);
    AddSprite(*cell, art::HexagonEmptyCell(), "Cells");
    cell->AddComponent<PolygonCollider2D>().points = HexPolygon();
    cell->AddComponent<Rigidbody2D>().SetKinematic(true);
    auto& gridCell = cell->AddComponent<GridCell>();
    gridCell.m_emptyState = art::HexagonEmptyCell();
    gridCell.m_speedMovement = kCellSpeed;
    gridCell.m_delayBeforeMovement = kCellDelay;

    gridCell.m_hintEffect = AddHintMarker(*cell).RefAs<HintEffectSquare>();
    return cell;
}

Ref<GameObject> MakeFigureTemplate(OstrelShape type, std::string name = {})
{
    const auto points = OstrelFigureHolder::Points(type);
    const Color colour = ColourOf(type);
    if (name.empty())
        name = std::string(OstrelFigureHolder::Name(type));
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kLayers.figure);
    auto& figure = root->AddComponent<FigureOstrel>();
    figure.m_shapeType = type;
    DressFigure(
        figure, colour, [](Color c) { return art::Hexagon(c); }, 0.4f, kSlotScales);

    std::vector<Vec2> positions;
    for (const Vec2Int p : points)
        positions.push_back(LocalOfPoint(p));
    AddFigureBlocks(*root, positions, figure.m_sprite1, {2.0f * kHexHalfWidth, 1.0f},
                    kColliderMargin);
    return root;
}

void BuildBoard(const OstrelSceneSettings& settings)
{
    const int columns = settings.columns;
    const int rows = settings.rows;
    // The cells span from the left corner of column 0 to the right corner of the last one,
    // and from the bottom of the lowered odd column to the top of the even ones.
    const float left = -kHexHalfWidth - kBoardMargin;
    const float right = kXDelta * static_cast<float>(columns - 1) + kHexHalfWidth + kBoardMargin;
    const float bottom = -0.5f - (columns > 1 ? kYDelta : 0.0f) - kBoardMargin;
    const float top = static_cast<float>(rows) - 0.5f + kBoardMargin;
    Ref<GameObject> back = GameObject::Create("BoardBackground");
    back->transform().SetPosition({(left + right) / 2.0f, (bottom + top) / 2.0f, 1.0f});
    const int w = static_cast<int>((right - left) * art::kPixelsPerUnit);
    const int h = static_cast<int>((top - bottom) * art::kPixelsPerUnit);
    AddSprite(*back, art::RoundedRect(w, h, 24, art::kBoardBackground), "Board");

    Ref<GameObject> board = GameObject::Create("Grid");
    auto& grid = board->AddComponent<GridOstrel>();
    grid.m_columns = columns;
    grid.m_rows = rows;
    grid.m_xDelta = kXDelta;
    grid.m_yDelta = kYDelta;
    grid.m_fallInterval = kFallInterval;
    grid.m_cellTemplate = MakeCellTemplate();

    AddDeathArea((left + right) / 2.0f, kDeathAreaY, kLayers.death);
}

SlotZones BuildSpawner(const OstrelSceneSettings& settings)
{
    const float width = kXDelta * static_cast<float>(settings.columns - 1);
    const float rows = static_cast<float>(settings.rows);
    const SlotZones zones = SlotZonesAround(width, rows, kSlotLayout);
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerOstrel>();
    for (int i = 0; i < static_cast<int>(OstrelShape::Figure_Single); ++i)
        spawner.m_Figures.push_back(MakeFigureTemplate(static_cast<OstrelShape>(i)));
    spawner.m_singleBlock = MakeFigureTemplate(OstrelShape::Figure_Single);
    for (const TutorialFigure& figure : kTutorialFigures)
        spawner.m_tutorialFigures.push_back(MakeFigureTemplate(figure.shape, figure.name));
    AddSlotZones(spawner, zones, {.current = 0.0f, .slot = kSlotPanelSize});
    return zones;
}

} // namespace

void BuildOstrelScene(Scene& scene)
{
    BuildOstrelScene(scene, OstrelSceneSettings{});
}

void BuildOstrelScene(Scene& /*scene*/, const OstrelSceneSettings& settings)
{
    AddBoardLayers(kLayers);

    CameraController& fit = AddBoardCamera({.columns = settings.columns,
                                            .rows = settings.rows,
                                            .topPadding = kTopPadding,
                                            .bottomPadding = kBottomPadding,
                                            .sidePadding = kSidePadding,
                                            .xDelta = kXDelta,
                                            .yDelta = 1.0f});

    BuildBoard(settings);
    const SlotZones zones = BuildSpawner(settings);

    auto& controller = AddGameController<GameControllerOstrel>(GameName::Ostrel, fit);

    AddGameInput<DrawFigureOstrel_Tutorial>("DrawFigure").m_layer =
        Physics2D::LayerMask({kLayers.cell});

    AddGameHeader();

    AddGameHud({});
    AddTaskTimerView();
    AddGameAids(GameAidsSettings{.holdZone = zones.hold,
                                 .nextZone = zones.next,
                                 .zoneSize = kSlotPanelSize,
                                 .overlayLayer = kLayers.overlay,
                                 .hintDelay = kHintDelay});
    AddGameTutorial<GameTutorialOstrel>(controller);
}

void RegisterOstrelScene()
{
    SceneManager::Register("Ostrel", static_cast<int>(GameName::Ostrel),
                           [](Scene& scene) { BuildOstrelScene(scene); });
}

} // namespace bv
