#include "scenes/LantoroScene.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/CameraController.h"
#include "core/DrawFigure.h"
#include "core/GameController.h"
#include "core/HintEffectSquare.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "games/lantoro/FigureLantoro.h"
#include "games/lantoro/FigureSpawnerLantoro.h"
#include "games/lantoro/GameControllerLantoro.h"
#include "games/lantoro/GridCellLantoro.h"
#include "games/lantoro/GridLantoro.h"
#include "scenes/GameAids.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/KorvidScene.h"
#include "scenes/TaskTimerView.h"
#include "scenes/TutorialBuilding.h"
#include "tutorials/DrawFigure_Tutorial.h"
#include "tutorials/GameTutorialLantoro.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The board size is in LantoroSceneSettings.
// Camera band left for the board (shares of the screen height) and side margin (world).
constexpr float kTopPadding = 0.24f;
constexpr float kBottomPadding = 0.22f;
constexpr float kSidePadding = 1.2f;
// Slots, in world units from the board's edges (cell [x, y] sits at world (x, y)): the
// current slot under the middle, hold and next above the left and right ends.
constexpr SlotLayout kSlotLayout{.currentBelow = 2.9f, .headerAbove = 2.0f, .headerInset = 0.9f};
constexpr float kSlotPanelSize = 2.9f;
constexpr float kCurrentPanelSize = 3.6f;
// Figure sizes in each slot.
constexpr SlotScales kSlotScales{.current = 0.7f, .next = 0.55f, .hold = 0.55f};
// Extra tap area around a figure's blocks, world units at full size.
constexpr float kColliderMargin = 0.8f;
// Refilled cells: the wait at size 0 and the growth per frame.
constexpr float kGrowDelay = 0.3f;
constexpr float kGrowStep = 0.1f;
constexpr float kFallInterval = 0.01f;
// The traced cells show the figure's colour this much lighter.
constexpr float kHighlightLighten = 0.35f;
// The thrown cells end here, out of view below the board.
constexpr float kDeathAreaY = -14.0f;
// Physics layers.
constexpr GameLayers kLayers{};
// Seconds without a touch before the hint shows where the current figure fits.
constexpr float kHintDelay = 5.0f;
// The task's countdown and progress, under the score and the line count (canvas units).
constexpr TaskTimerViewSettings kTaskTexts{.timerPosition = {0.0f, -330.0f},
                                           .progressPosition = {0.0f, -390.0f}};
// The tutorial's figures in the order it asks for them; the names key its target cells.
// The last one fills row 3 and column 4 at once.
struct TutorialFigure
{
    const char* name;
    KorvidShape shape;
};
constexpr TutorialFigure kTutorialFigures[] = {
    {"FigureLantoro_J_180", KorvidShape::Figure_J_180},
    {"FigureLantoro_I_90", KorvidShape::Figure_I_90},
    {"FigureLantoro_I_0", KorvidShape::Figure_I_0},
    {"FigureLantoro_I_90_2", KorvidShape::Figure_I_90},
};
constexpr std::string_view kTemplatePrefix = "FigureLantoro_";
// ----------------------------------------------------------------------------------------

/// "Figure_L_90" becomes "FigureLantoro_L_90".
std::string TemplateName(KorvidShape type)
{
    std::string_view name = KorvidFigureHolder::Name(type);
    constexpr std::string_view kTablePrefix = "Figure_";
    if (name.starts_with(kTablePrefix))
        name.remove_prefix(kTablePrefix.size());
    return std::string(kTemplatePrefix) + std::string(name);
}

Ref<GameObject> MakeCellTemplate()
{
    Ref<GameObject> cell = GameObject::CreateTemplate("Cell");
    cell->SetTag("Empty");
    cell->SetLayer(kLayers.cell);
    AddSprite(*cell, art::EmptyCell(), "Cells");
    cell->AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
    cell->AddComponent<Rigidbody2D>().SetKinematic(true);
    auto& gridCell = cell->AddComponent<GridCellLantoro>();
    gridCell.m_emptyState = art::EmptyCell();
    gridCell.m_growDelay = kGrowDelay;
    gridCell.m_growStep = kGrowStep;

    gridCell.m_hintEffect = AddHintMarker(*cell).RefAs<HintEffectSquare>();
    return cell;
}

Ref<GameObject> MakeFigureTemplate(KorvidShape type, std::string name = {})
{
    const auto points = KorvidFigureHolder::Points(type);
    const Color colour = art::PaletteColor(KorvidShapeColour(type));
    if (name.empty())
        name = TemplateName(type);
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kLayers.figure);
    auto& figure = root->AddComponent<FigureLantoro>();
    figure.m_shapeType = type;
    DressFigure(
        figure, colour, [](Color c) { return art::Block(c); }, kHighlightLighten, kSlotScales);

    AddFigureBlocks(*root, points, figure.m_sprite1, kColliderMargin);
    return root;
}

void BuildBoard(const LantoroSceneSettings& settings)
{
    const int columns = settings.columns;
    const int rows = settings.rows;
    // A rim in the game's own colour says at a glance that columns count here too.
    Ref<GameObject> rim = GameObject::Create("BoardRim");
    rim->transform().SetPosition({(columns - 1) / 2.0f, (rows - 1) / 2.0f, 1.1f});
    const int rw = static_cast<int>((columns + 0.5f) * art::kPixelsPerUnit);
    const int rh = static_cast<int>((rows + 0.5f) * art::kPixelsPerUnit);
    AddSprite(*rim, art::RoundedOutline(rw, rh, 30, 6, art::GameColor(4)), "Board");
    AddSquareBoard<GridLantoro>({.columns = columns,
                                 .rows = rows,
                                 .fallInterval = kFallInterval,
                                 .deathY = kDeathAreaY,
                                 .deathLayer = kLayers.death,
                                 .backgroundOrder = 1},
                                MakeCellTemplate());
}

SlotZones ZonesOf(const LantoroSceneSettings& settings)
{
    const float columns = static_cast<float>(settings.columns);
    const float rows = static_cast<float>(settings.rows);
    return SlotZonesAround(columns - 1.0f, rows, kSlotLayout);
}

SlotZones BuildSpawner(const LantoroSceneSettings& settings)
{
    const SlotZones zones = ZonesOf(settings);
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerLantoro>();
    for (int i = 0; i < static_cast<int>(KorvidShape::Figure_SingleBlock); ++i)
        spawner.m_Figures.push_back(MakeFigureTemplate(static_cast<KorvidShape>(i)));
    spawner.m_singleBlock = MakeFigureTemplate(KorvidShape::Figure_SingleBlock);
    for (const TutorialFigure& figure : kTutorialFigures)
        spawner.m_tutorialFigures.push_back(MakeFigureTemplate(figure.shape, figure.name));
    AddSlotZones(spawner, zones, {.current = kCurrentPanelSize, .slot = kSlotPanelSize});
    return zones;
}

} // namespace

void BuildLantoroScene(Scene& scene)
{
    BuildLantoroScene(scene, LantoroSceneSettings{});
}

void BuildLantoroScene(Scene& /*scene*/, const LantoroSceneSettings& settings)
{
    AddBoardLayers(kLayers);

    CameraController& fit = AddBoardCamera({.columns = settings.columns,
                                            .rows = settings.rows,
                                            .topPadding = kTopPadding,
                                            .bottomPadding = kBottomPadding,
                                            .sidePadding = kSidePadding});

    BuildBoard(settings);
    const SlotZones zones = BuildSpawner(settings);

    auto& controller = AddGameController<GameControllerLantoro>(GameName::Lantoro, fit);

    AddGameInput<DrawFigure_Tutorial>("DrawFigure").m_layer = Physics2D::LayerMask({kLayers.cell});

    AddGameHeader();

    AddGameHud({.showLines = true});
    AddTaskTimerView(kTaskTexts);

    AddGameAids(GameAidsSettings{.holdZone = zones.hold,
                                 .nextZone = zones.next,
                                 .zoneSize = kSlotPanelSize,
                                 .overlayLayer = kLayers.overlay,
                                 .hintDelay = kHintDelay});
    AddGameTutorial<GameTutorialLantoro>(controller);
}

void RegisterLantoroScene()
{
    SceneManager::Register("Lantoro", static_cast<int>(GameName::Lantoro),
                           [](Scene& scene) { BuildLantoroScene(scene); });
}

} // namespace bv
