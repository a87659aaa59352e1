#include "scenes/KorvidScene.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/CameraController.h"
#include "core/DragFigure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "core/GridCellMover.h"
#include "core/HintEffectSquare.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "games/korvid/FigureKorvid.h"
#include "games/korvid/FigureSpawnerKorvid.h"
#include "games/korvid/GameController_Korvid.h"
#include "games/korvid/GridKorvid.h"
#include "scenes/GameAids.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/TaskTimerView.h"
#include "scenes/TutorialBuilding.h"
#include "tutorials/DragFigure_Tutorial.h"
#include "tutorials/GameTutorialKorvid.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The board size is in KorvidSceneSettings.
// Camera band left for the board (shares of the screen height) and side margin (world).
constexpr float kTopPadding = 0.24f;
constexpr float kBottomPadding = 0.2f;
constexpr float kSidePadding = 1.0f;
// Slots, in world units from the board's edges (cell [x, y] sits at world (x, y)): the
// current slot under the middle, hold and next above the left and right ends.
constexpr SlotLayout kSlotLayout{.currentBelow = 2.7f, .headerAbove = 1.9f, .headerInset = 0.9f};
constexpr float kSlotPanelSize = 2.9f;
// Figure sizes in each slot.
constexpr SlotScales kSlotScales{.current = 0.75f, .next = 0.55f, .hold = 0.55f};
// The ghost is drawn at half alpha, so its picture is lightened to stay clear on the board.
constexpr float kGhostLighten = 0.5f;
// While dragging, the cells of the rows a drop would clear wear a much lighter block.
constexpr float kLineLightLighten = 0.65f;
// Extra pick-up area around a figure's blocks, world units at full size.
constexpr float kColliderMargin = 0.8f;
// Cells: how fast they slide into place, and the wait before they start.
constexpr float kCellSpeed = 12.0f;
constexpr float kCellDelay = 0.05f;
constexpr float kFallInterval = 0.01f;
// The thrown cells end here, out of view below the board.
constexpr float kDeathAreaY = -14.0f;
// Physics layers.
constexpr GameLayers kLayers{};
// Which colour each letter's figures wear (palette index).
struct LetterColour
{
    KorvidShape first;
    KorvidShape last;
    int colour;
};
constexpr LetterColour kColours[] = {
    {KorvidShape::Figure_I_0, KorvidShape::Figure_I_90, 4},
    {KorvidShape::Figure_J_0, KorvidShape::Figure_J_270, 5},
    {KorvidShape::Figure_L_0, KorvidShape::Figure_L_270, 1},
    {KorvidShape::Figure_T_0, KorvidShape::Figure_T_270, 6},
    {KorvidShape::Figure_S_0, KorvidShape::Figure_S_90, 3},
    {KorvidShape::Figure_Z_0, KorvidShape::Figure_Z_90, 0},
    {KorvidShape::Figure_O_0, KorvidShape::Figure_O_0, 2},
    {KorvidShape::Figure_SingleBlock, KorvidShape::Figure_SingleBlock, 7},
};
// The tutorial's figures in the order it asks for them; the names key its target cells.
struct TutorialFigure
{
    const char* name;
    KorvidShape shape;
};
constexpr TutorialFigure kTutorialFigures[] = {
    {"Figure_L", KorvidShape::Figure_J_180},
    {"Figure_I", KorvidShape::Figure_I_90},
    {"Figure_J", KorvidShape::Figure_L_180},
};
// ----------------------------------------------------------------------------------------

} // namespace

int KorvidShapeColour(KorvidShape type)
{
    for (const LetterColour& c : kColours)
        if (type >= c.first && type <= c.last)
            return c.colour;
    return 0;
}

namespace
{

Ref<GameObject> MakeCellTemplate()
{
    Ref<GameObject> cell = GameObject::CreateTemplate("Cell");
    cell->SetTag("Empty");
    cell->SetLayer(kLayers.cell);
    AddSprite(*cell, art::EmptyCell(), "Cells");
    cell->AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
    cell->AddComponent<Rigidbody2D>().SetKinematic(true);
    auto& gridCell = cell->AddComponent<GridCell>();
    gridCell.m_emptyState = art::EmptyCell();
    gridCell.m_speedMovement = kCellSpeed;
    gridCell.m_delayBeforeMovement = kCellDelay;

    gridCell.m_hintEffect = AddHintMarker(*cell).RefAs<HintEffectSquare>();
    return cell;
}

Ref<GameObject> MakeFigureTemplate(KorvidShape type, std::string name = {})
{
    const auto points = KorvidFigureHolder::Points(type);
    const Color colour = art::PaletteColor(KorvidShapeColour(type));
    if (name.empty())
        name = std::string(KorvidFigureHolder::Name(type));
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kLayers.figure);
    auto& figure = root->AddComponent<FigureKorvid>();
    figure.m_shapeType = type;
    DressFigure(
        figure, colour, [](Color c) { return art::Block(c); }, 0.35f, kSlotScales);
    figure.m_ghostSprite = art::Ghost(art::Lighter(colour, kGhostLighten));
    figure.m_lineLightSprite = art::Block(art::Lighter(colour, kLineLightLighten));

    AddFigureBlocks(*root, points, figure.m_sprite1, kColliderMargin);
    return root;
}

void BuildBoard(const KorvidSceneSettings& settings)
{
    const int columns = settings.columns;
    const int rows = settings.rows;
    AddSquareBoard<GridKorvid>({.columns = columns,
                                .rows = rows,
                                .fallInterval = kFallInterval,
                                .deathY = kDeathAreaY,
                                .deathLayer = kLayers.death},
                               MakeCellTemplate());
}

SlotZones ZonesOf(const KorvidSceneSettings& settings)
{
    const float columns = static_cast<float>(settings.columns);
    const float rows = static_cast<float>(settings.rows);
    return SlotZonesAround(columns - 1.0f, rows, kSlotLayout);
}

SlotZones BuildSpawner(const KorvidSceneSettings& settings)
{
    const SlotZones zones = ZonesOf(settings);
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerKorvid>();
    for (int i = 0; i < static_cast<int>(KorvidShape::Figure_SingleBlock); ++i)
        spawner.m_Figures.push_back(MakeFigureTemplate(static_cast<KorvidShape>(i)));
    spawner.m_singleBlock = MakeFigureTemplate(KorvidShape::Figure_SingleBlock);
    for (const TutorialFigure& figure : kTutorialFigures)
        spawner.m_tutorialFigures.push_back(MakeFigureTemplate(figure.shape, figure.name));
    AddSlotZones(spawner, zones, {.current = 0.0f, .slot = kSlotPanelSize});
    return zones;
}

} // namespace

void BuildKorvidScene(Scene& scene)
{
    BuildKorvidScene(scene, KorvidSceneSettings{});
}

void BuildKorvidScene(Scene& /*scene*/, const KorvidSceneSettings& settings)
{
    AddBoardLayers(kLayers);

    CameraController& fit = AddBoardCamera({.columns = settings.columns,
                                            .rows = settings.rows,
                                            .topPadding = kTopPadding,
                                            .bottomPadding = kBottomPadding,
                                            .sidePadding = kSidePadding});

    BuildBoard(settings);
    const SlotZones zones = BuildSpawner(settings);

    auto& controller = AddGameController<GameController_Korvid>(GameName::Korvid, fit);

    AddGameInput<DragFigure_Tutorial>("DragFigure").figureLayer =
        Physics2D::LayerMask({kLayers.figure});

    AddGameHeader();

    AddGameHud({});
    AddTaskTimerView();

    // Dragging has no traced cells to hint at; the other aids sit on the header and under
    // the board.
    AddGameAids(GameAidsSettings{.holdZone = zones.hold,
                                 .nextZone = zones.next,
                                 .zoneSize = kSlotPanelSize,
                                 .overlayLayer = kLayers.overlay,
                                 .hint = false});
    AddGameTutorial<GameTutorialKorvid>(controller);
}

void RegisterKorvidScene()
{
    SceneManager::Register("Korvid", static_cast<int>(GameName::Korvid),
                           [](Scene& scene) { BuildKorvidScene(scene); });
}

} // namespace bv
