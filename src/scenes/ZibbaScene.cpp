#include "scenes/ZibbaScene.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "art/ZibbaArt.h"
#include "core/CameraController.h"
#include "core/DrawFigure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "core/HintEffectSquare.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "games/zibba/FigureSpawnerZibba.h"
#include "games/zibba/FigureZibba.h"
#include "games/zibba/GameControllerMurrel.h"
#include "games/zibba/GameController_Zibba.h"
#include "games/zibba/GridZibba.h"
#include "scenes/GameAids.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/TaskTimerView.h"
#include "scenes/TutorialBuilding.h"
#include "tutorials/DrawFigure_Tutorial.h"
#include "tutorials/GameTutorialMurrel.h"
#include "tutorials/GameTutorialZibba.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// Board sizes are in ZibbaSceneSettings and MurrelSceneSettings.
// Camera band left for the board (shares of the screen height) and side margin (world).
constexpr float kTopPadding = 0.22f;
constexpr float kBottomPadding = 0.22f;
constexpr float kSidePadding = 1.0f;
// Slots, in world units from the board's edges (cell [x, y] sits at world (x, y)): the
// current slot under the middle, hold and next above the left and right ends.
constexpr SlotLayout kSlotLayout{.currentBelow = 3.1f, .headerAbove = 2.0f, .headerInset = 1.0f};
constexpr float kSlotPanelSize = 3.0f;
// Figure sizes in each slot: a standing I must stay clear of the board and of its panel.
constexpr SlotScales kSlotScales{.current = 0.6f, .next = 0.45f, .hold = 0.45f};
// Extra tap area around a figure's blocks, world units at full size.
constexpr float kColliderMargin = 0.8f;
// Cells: how fast they slide into place, and the wait before they start.
constexpr float kCellSpeed = 12.0f;
constexpr float kCellDelay = 0.05f;
constexpr float kFallInterval = 0.01f;
// The thrown cells end here, out of view below the board.
constexpr float kDeathAreaY = -16.0f;
// Seconds without a touch before the hint shows where the current figure fits.
constexpr float kHintDelay = 5.0f;
// Physics layers.
constexpr GameLayers kLayers{};
// Palette index of each pentomino (before the game's colour shift), by ZibbaShape value.
constexpr int kColours[kZibbaShapeCount] = {0, 4, 1, 5, 2, 6, 3, 7, 0, 4, 5, 1, 7};
// The Zibba tutorial's figures in the order it asks for them; the names key its cells.
constexpr PentominoTutorialFigure kZibbaTutorialFigures[] = {
    {"Figure_J_180", ZibbaShape::Figure_L},
    {"Figure_I_90", ZibbaShape::Figure_I},
    {"Figure_J", ZibbaShape::Figure_L},
};
// ----------------------------------------------------------------------------------------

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

/// A template drawn in its first listed orientation.
Ref<GameObject> MakeFigureTemplate(const PentominoSceneSettings& settings, ZibbaShape shape,
                                   std::string name = {})
{
    const auto points = ZibbaFigureHolder::Points(shape);
    const Color colour =
        art::PaletteColor(kColours[static_cast<int>(shape)] + settings.colourShift);
    if (name.empty())
    {
        // "Figure_L" becomes the prefix followed by "L".
        const std::string_view member = ZibbaFigureHolder::Name(shape);
        name = settings.templatePrefix + std::string(member.substr(member.find('_') + 1));
    }
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kLayers.figure);
    auto& figure = root->AddComponent<FigureZibba>();
    figure.m_shapeType = shape;
    DressFigure(
        figure, colour, [](Color c) { return art::Block(c); }, 0.4f, kSlotScales);
    figure.m_goldSprite = zibba_art::GoldBlock();
    figure.m_goldHighlightSprite = zibba_art::GoldHighlight();

    AddFigureBlocks(*root, points, figure.m_sprite1, kColliderMargin);
    return root;
}

void BuildBoard(const PentominoSceneSettings& settings)
{
    const int columns = settings.columns;
    const int rows = settings.rows;
    AddSquareBoard<GridZibba>({.columns = columns,
                               .rows = rows,
                               .fallInterval = kFallInterval,
                               .deathY = kDeathAreaY,
                               .deathLayer = kLayers.death},
                              MakeCellTemplate());
}

SlotZones BuildSpawner(const PentominoSceneSettings& settings)
{
    const float columns = static_cast<float>(settings.columns);
    const float rows = static_cast<float>(settings.rows);
    const SlotZones zones = SlotZonesAround(columns - 1.0f, rows, kSlotLayout);
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerZibba>();
    for (int i = 0; i < static_cast<int>(ZibbaShape::Figure_SingleBlock); ++i)
        spawner.m_Figures.push_back(MakeFigureTemplate(settings, static_cast<ZibbaShape>(i)));
    spawner.m_singleBlock = MakeFigureTemplate(settings, ZibbaShape::Figure_SingleBlock);
    for (const PentominoTutorialFigure& figure : settings.tutorialFigures)
        spawner.m_tutorialFigures.push_back(
            MakeFigureTemplate(settings, figure.shape, figure.name));
    AddSlotZones(spawner, zones, {.current = 0.0f, .slot = kSlotPanelSize});
    return zones;
}

} // namespace

void BuildPentominoScene(const PentominoSceneSettings& settings)
{
    AddBoardLayers(kLayers);

    CameraController& fit = AddBoardCamera({.columns = settings.columns,
                                            .rows = settings.rows,
                                            .topPadding = kTopPadding,
                                            .bottomPadding = kBottomPadding,
                                            .sidePadding = kSidePadding});

    BuildBoard(settings);
    const SlotZones zones = BuildSpawner(settings);

    GameController& controller =
        settings.game == GameName::Murrel
            ? static_cast<GameController&>(
                  AddGameController<GameControllerMurrel>(settings.game, fit))
            : AddGameController<GameController_Zibba>(settings.game, fit);

    AddGameInput<DrawFigure_Tutorial>("DrawFigure").m_layer = Physics2D::LayerMask({kLayers.cell});

    AddGameHeader();

    AddGameHud({});
    AddTaskTimerView();
    AddGameAids(GameAidsSettings{.holdZone = zones.hold,
                                 .nextZone = zones.next,
                                 .zoneSize = kSlotPanelSize,
                                 .overlayLayer = kLayers.overlay,
                                 .hintDelay = kHintDelay});
    if (settings.game == GameName::Murrel)
        AddGameTutorial<GameTutorialMurrel>(controller);
    else
        AddGameTutorial<GameTutorialZibba>(controller);
}

void BuildZibbaScene(Scene& scene)
{
    BuildZibbaScene(scene, ZibbaSceneSettings{});
}

void BuildZibbaScene(Scene& /*scene*/, const ZibbaSceneSettings& settings)
{
    BuildPentominoScene(PentominoSceneSettings{
        .game = GameName::Zibba,
        .columns = settings.columns,
        .rows = settings.rows,
        .templatePrefix = "Figure_",
        .colourShift = 0,
        .tutorialFigures = kZibbaTutorialFigures,
    });
}

void RegisterZibbaScene()
{
    SceneManager::Register("Zibba", static_cast<int>(GameName::Zibba),
                           [](Scene& scene) { BuildZibbaScene(scene); });
}

} // namespace bv
