#include "scenes/DravikScene.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/DravikArt.h"
#include "core/CameraController.h"
#include "core/GameController.h"
#include "core/HintEffectSquare.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "games/dravik/BlockSpawnerDravik.h"
#include "games/dravik/Block_Dravik.h"
#include "games/dravik/DrawBlocks_Dravik.h"
#include "games/dravik/GameControllerDravik.h"
#include "games/dravik/GridCellDravik.h"
#include "games/dravik/GridDravik.h"
#include "scenes/GameAids.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/TaskTimerView.h"
#include "scenes/TutorialBuilding.h"
#include "tutorials/DrawBlocksDravikTutorial.h"
#include "tutorials/GameTutorialDravik.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The board size and the number of colours are in DravikSceneSettings.
// Camera band left for the board (shares of the screen height) and side margin (world).
constexpr float kTopPadding = 0.25f;
constexpr float kBottomPadding = 0.22f;
constexpr float kSidePadding = 1.4f;
// Slots, in world units from the board's edges (cell [x, y] sits at world (x, y)): the
// current block under the middle of the board, hold and next above its left and right ends.
constexpr SlotLayout kSlotLayout{.currentBelow = 1.9f, .headerAbove = 1.55f, .headerInset = 0.35f};
constexpr float kSlotPanelSize = 1.55f;
constexpr float kCurrentPanelSize = 1.5f;
// Block sizes in each slot.
constexpr SlotScales kSlotScales{.current = 1.1f, .next = 0.8f, .hold = 0.8f};
// Tap area of a block in its slot, world units at scale 1.
constexpr float kBlockColliderSize = 1.3f;
// Births and landings (seconds, and the overshoot of the pop).
constexpr float kCellBornTime = 0.28f;
constexpr float kBlockBornTime = 0.3f;
constexpr float kDrawTime = 0.18f;
constexpr float kPopOvershoot = 1.14f;
// Cells: how fast they slide into place, and the wait before they start.
constexpr float kCellSpeed = 11.0f;
constexpr float kCellDelay = 0.05f;
constexpr float kFallInterval = 0.02f;
// The thrown cells end here, out of view below the board.
constexpr float kDeathAreaY = -12.0f;
// Physics layers.
constexpr GameLayers kLayers{};
// The multi-colour block's template name (the roll-back finds templates by name).
constexpr const char* kMultiBlockName = "DravikBlock_Multi";
// The tutorial's blocks in the order it asks for them, each a colour index (-1: the
// multi-colour block); the names key its target cells. Two columns of the first colour
// and a row that the multi-colour block completes.
struct TutorialBlock
{
    const char* name;
    int colour;
};
constexpr TutorialBlock kTutorialBlocks[] = {
    {"DravikBlock_1", 0}, {"DravikBlock_2", 1}, {"DravikBlock_3", 2},
    {"DravikBlock_4", 0}, {"DravikBlock_5", 1}, {"DravikBlock_6", 2},
    {"DravikBlock_7", 0}, {"DravikBlock_8", 1}, {"DravikBlock_9", -1},
};
// ----------------------------------------------------------------------------------------

AnimationClip ScaleClip(const std::string& name, std::vector<Keyframe> keys, bool loop = false)
{
    AnimationClip clip;
    clip.name = name;
    clip.length = keys.empty() ? 0.0f : keys.back().time;
    clip.loop = loop;
    clip.curves.push_back({AnimProperty::Scale, std::move(keys)});
    return clip;
}

/// 0 to `size` with a small overshoot.
AnimationClip PopIn(const std::string& name, float size, float length)
{
    return ScaleClip(name, {{0.0f, 0.0f}, {length * 0.65f, size * kPopOvershoot}, {length, size}});
}

Ref<GameObject> MakeCellTemplate()
{
    Ref<GameObject> cell = GameObject::CreateTemplate("Cell");
    cell->SetTag("Empty");
    cell->SetLayer(kLayers.cell);
    AddSprite(*cell, art::EmptyCell(), "Cells");
    cell->AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
    cell->AddComponent<Rigidbody2D>().SetKinematic(true);
    auto& gridCell = cell->AddComponent<GridCellDravik>();
    gridCell.m_emptyState = art::EmptyCell();
    gridCell.m_fullState = dravikart::SolidBlock();
    gridCell.m_speedMovement = kCellSpeed;
    gridCell.m_delayBeforeMovement = kCellDelay;

    auto& animator = cell->AddComponent<Animator>();
    animator.states["Idle"] = AnimationClip{.name = "Idle"};
    animator.states[GridDravik::kBornTrigger] =
        PopIn(GridDravik::kBornTrigger, 1.0f, kCellBornTime);
    animator.states[DrawBlocks_Dravik::kDrawTrigger] =
        ScaleClip(DrawBlocks_Dravik::kDrawTrigger,
                  {{0.0f, 0.8f}, {kDrawTime * 0.6f, kPopOvershoot}, {kDrawTime, 1.0f}});
    animator.defaultState = "Idle";
    for (const char* trigger : {GridDravik::kBornTrigger, DrawBlocks_Dravik::kDrawTrigger})
        animator.transitions.push_back({.to = trigger, .trigger = trigger});

    gridCell.m_hintEffect = AddHintMarker(*cell).RefAs<HintEffectSquare>();
    return cell;
}

Ref<GameObject> MakeBlockTemplate(const std::string& name, std::shared_ptr<Sprite> picture)
{
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kLayers.figure);
    AddSprite(*root, picture, "Figure");
    auto& block = root->AddComponent<Block_Dravik>();
    block.m_sprite1 = picture;
    block.m_sprite2 = picture;
    block.m_highlightSprite = picture;
    block.m_currentFigureScaleFactor = kSlotScales.current;
    block.m_nextFigureScaleFactor = kSlotScales.next;
    block.m_holdFigureScaleFactor = kSlotScales.hold;
    root->AddComponent<BoxCollider2D>().size = {kBlockColliderSize, kBlockColliderSize};

    // Hidden until its birth clip plays; the clip's end hands the size to the block.
    auto& animator = root->AddComponent<Animator>();
    animator.states["Unborn"] = ScaleClip("Unborn", {{0.0f, 0.0f}, {1.0f, 0.0f}}, true);
    animator.states[Block_Dravik::kBornNextState] =
        PopIn(Block_Dravik::kBornNextState, kSlotScales.next, kBlockBornTime);
    animator.states[Block_Dravik::kBornCurrentState] =
        PopIn(Block_Dravik::kBornCurrentState, kSlotScales.current, kBlockBornTime);
    animator.defaultState = "Unborn";
    for (const char* state : {Block_Dravik::kBornNextState, Block_Dravik::kBornCurrentState})
        animator.transitions.push_back({.to = state, .trigger = state});
    return root;
}

std::shared_ptr<Sprite> PictureOf(int colour)
{
    return colour < 0 ? dravikart::MultiColourBlock() : dravikart::ColourBlock(colour);
}

void BuildBoard(const DravikSceneSettings& settings)
{
    const int columns = settings.columns;
    const int rows = settings.rows;
    AddSquareBoard<GridDravik>({.columns = columns,
                                .rows = rows,
                                .fallInterval = kFallInterval,
                                .deathY = kDeathAreaY,
                                .deathLayer = kLayers.death},
                               MakeCellTemplate());
}

SlotZones BuildSpawner(const DravikSceneSettings& settings)
{
    const float columns = static_cast<float>(settings.columns);
    const float rows = static_cast<float>(settings.rows);
    const SlotZones zones = SlotZonesAround(columns - 1.0f, rows - 0.5f, kSlotLayout);
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<BlockSpawnerDravik>();
    const int colours = std::clamp(settings.colours, 1, dravikart::kBlockColourCount);
    for (int i = 0; i < colours; ++i)
        spawner.m_Figures.push_back(
            MakeBlockTemplate(fmt::format("DravikBlock_Colour{}", i), dravikart::ColourBlock(i)));
    spawner.m_blockMulti = MakeBlockTemplate(kMultiBlockName, dravikart::MultiColourBlock());
    for (const TutorialBlock& block : kTutorialBlocks)
        spawner.m_tutorialFigures.push_back(MakeBlockTemplate(block.name, PictureOf(block.colour)));
    AddSlotZones(spawner, zones,
                 {.current = kCurrentPanelSize, .slot = kSlotPanelSize, .cornerRadius = 24});
    return zones;
}

} // namespace

void BuildDravikScene(Scene& scene)
{
    BuildDravikScene(scene, DravikSceneSettings{});
}

void BuildDravikScene(Scene& /*scene*/, const DravikSceneSettings& settings)
{
    AddBoardLayers(kLayers);

    CameraController& fit = AddBoardCamera({.columns = settings.columns,
                                            .rows = settings.rows,
                                            .topPadding = kTopPadding,
                                            .bottomPadding = kBottomPadding,
                                            .sidePadding = kSidePadding});

    BuildBoard(settings);
    const SlotZones zones = BuildSpawner(settings);

    auto& controller = AddGameController<GameControllerDravik>(GameName::Dravik, fit);

    AddGameInput<DrawBlocksDravikTutorial>("DrawBlocks").m_layer =
        Physics2D::LayerMask({kLayers.cell});

    AddGameHeader();

    AddGameHud({.slotLabelsX = 330.0f});
    AddTaskTimerView();
    // Placed blocks stay as they were put; the hint has no figure shape to show here.
    AddGameAids(GameAidsSettings{.holdZone = zones.hold,
                                 .nextZone = zones.next,
                                 .zoneSize = kSlotPanelSize,
                                 .overlayLayer = kLayers.overlay,
                                 .dravikRollBack = true,
                                 .hint = false});
    AddGameTutorial<GameTutorialDravik>(controller);
}

void RegisterDravikScene()
{
    SceneManager::Register("Dravik", static_cast<int>(GameName::Dravik),
                           [](Scene& scene) { BuildDravikScene(scene); });
}

} // namespace bv
