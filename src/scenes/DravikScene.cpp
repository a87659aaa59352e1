#include "scenes/DravikScene.h"
#include "scenes/SceneBuilding.h"

#include "core/CameraController.h"
#include "core/DeathBlocksArea.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/GameInitializer.h"
#include "core/HintEffectSquare.h"
#include "core/HoldZone.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "games/dravik/BlockSpawnerDravik.h"
#include "games/dravik/Block_Dravik.h"
#include "games/dravik/DrawBlocks_Dravik.h"
#include "games/dravik/GameControllerDravik.h"
#include "games/dravik/GridCellDravik.h"
#include "games/dravik/GridDravik.h"
#include "scenes/Art.h"
#include "scenes/DravikArt.h"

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
constexpr float kCurrentZoneBelow = 1.9f;
constexpr float kHeaderZonesAbove = 1.55f;
constexpr float kHeaderZonesInset = 0.35f;
constexpr float kSlotPanelSize = 1.55f;
constexpr float kCurrentPanelSize = 1.5f;
// Block sizes in each slot.
constexpr float kCurrentScale = 1.1f;
constexpr float kNextScale = 0.8f;
constexpr float kHoldScale = 0.8f;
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
constexpr int kCellLayer = 8;
constexpr int kFigureLayer = 9;
constexpr int kDeathLayer = 10;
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
    return ScaleClip(name, {{0.0f, 0.0f},
                            {length * 0.65f, size * kPopOvershoot},
                            {length, size}});
}

/// Shows the score, the best score and, at game over, the "play again" button.
class DravikHud : public Behaviour<DravikHud>
{
public:
    Ref<Text> m_scoreText;
    Ref<Text> m_bestText;
    Ref<GameObject> m_gameOverPanel;
    Ref<Text> m_finalText;

    void OnEnable() override { GameController::EndOfGameEvent.Subscribe(this, &DravikHud::OnEnd); }
    void OnDisable() override
    {
        GameController::EndOfGameEvent.Unsubscribe(this, &DravikHud::OnEnd);
    }
    void Start() override { GameController::SetCurrScore(0); }
    void LateUpdate() override
    {
        const int score = GameController::CurrScore();
        if (score == m_shownScore)
            return;
        m_shownScore = score;
        s_bestScore = std::max(s_bestScore, score);
        if (Text* text = m_scoreText.Get())
            text->SetText(fmt::format("{}", score));
        if (Text* text = m_bestText.Get())
            text->SetText(fmt::format("BEST {}", s_bestScore));
    }

    void OnCloned(const CloneMap& map) override
    {
        m_scoreText = map.Remap(m_scoreText);
        m_bestText = map.Remap(m_bestText);
        m_gameOverPanel = map.Remap(m_gameOverPanel);
        m_finalText = map.Remap(m_finalText);
    }

private:
    void OnEnd(bool /*isGameOver*/)
    {
        s_bestScore = std::max(s_bestScore, GameController::CurrScore());
        if (Text* text = m_finalText.Get())
            text->SetText(fmt::format("Score {}", GameController::CurrScore()));
        if (GameObject* panel = m_gameOverPanel.Get())
            panel->SetActive(true);
    }

    int m_shownScore = -1;
    // The best score of this run; the game statistics keep the stored record.
    static inline int s_bestScore = 0;
};

Ref<GameObject> MakeCellTemplate()
{
    Ref<GameObject> cell = GameObject::CreateTemplate("Cell");
    cell->SetTag("Empty");
    cell->SetLayer(kCellLayer);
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

    Ref<GameObject> hint = GameObject::Create("HintEffectSquare", &cell->transform());
    hint->transform().SetLocalPosition({0.0f, 0.0f, -0.001f});
    AddSprite(*hint, nullptr, "Cells", 1).color = Color::Clear();
    gridCell.m_hintEffect = hint->AddComponent<HintEffectSquare>().RefAs<HintEffectSquare>();
    return cell;
}

Ref<GameObject> MakeBlockTemplate(const std::string& name, std::shared_ptr<Sprite> picture)
{
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kFigureLayer);
    AddSprite(*root, picture, "Figure");
    auto& block = root->AddComponent<Block_Dravik>();
    block.m_sprite1 = picture;
    block.m_sprite2 = picture;
    block.m_highlightSprite = picture;
    block.m_currentFigureScaleFactor = kCurrentScale;
    block.m_nextFigureScaleFactor = kNextScale;
    block.m_holdFigureScaleFactor = kHoldScale;
    root->AddComponent<BoxCollider2D>().size = {kBlockColliderSize, kBlockColliderSize};

    // Hidden until its birth clip plays; the clip's end hands the size to the block.
    auto& animator = root->AddComponent<Animator>();
    animator.states["Unborn"] = ScaleClip("Unborn", {{0.0f, 0.0f}, {1.0f, 0.0f}}, true);
    animator.states[Block_Dravik::kBornNextState] =
        PopIn(Block_Dravik::kBornNextState, kNextScale, kBlockBornTime);
    animator.states[Block_Dravik::kBornCurrentState] =
        PopIn(Block_Dravik::kBornCurrentState, kCurrentScale, kBlockBornTime);
    animator.defaultState = "Unborn";
    for (const char* state : {Block_Dravik::kBornNextState, Block_Dravik::kBornCurrentState})
        animator.transitions.push_back({.to = state, .trigger = state});
    return root;
}

std::shared_ptr<Sprite> PictureOf(int colour)
{
    return colour < 0 ? dravikart::MultiColourBlock() : dravikart::ColourBlock(colour);
}

Ref<GameObject> MakeZone(const std::string& name, Vec2 at, float panelSize)
{
    Ref<GameObject> zone = GameObject::Create(name);
    zone->transform().SetPosition({at.x, at.y, 0.0f});
    if (panelSize > 0.0f)
    {
        Ref<GameObject> panel = GameObject::Create(name + "_Panel", &zone->transform());
        panel->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        const int pixels = static_cast<int>(panelSize * art::kPixelsPerUnit);
        AddSprite(*panel, art::RoundedRect(pixels, pixels, 24, art::kPanelColor), "Board");
    }
    return zone;
}

void BuildBoard(const DravikSceneSettings& settings)
{
    const int columns = settings.columns;
    const int rows = settings.rows;
    Ref<GameObject> back = GameObject::Create("BoardBackground");
    back->transform().SetPosition({(columns - 1) / 2.0f, (rows - 1) / 2.0f, 1.0f});
    const int w = static_cast<int>((columns + 0.3f) * art::kPixelsPerUnit);
    const int h = static_cast<int>((rows + 0.3f) * art::kPixelsPerUnit);
    AddSprite(*back, art::RoundedRect(w, h, 24, art::kBoardBackground), "Board");

    Ref<GameObject> board = GameObject::Create("Grid");
    auto& grid = board->AddComponent<GridDravik>();
    grid.m_columns = columns;
    grid.m_rows = rows;
    grid.m_fallInterval = kFallInterval;
    grid.m_cellTemplate = MakeCellTemplate();

    Ref<GameObject> death = GameObject::Create("DeathBlocksArea");
    death->SetLayer(kDeathLayer);
    death->transform().SetPosition({(columns - 1) / 2.0f, kDeathAreaY, 0.0f});
    auto& area = death->AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    area.size = {60.0f, 2.0f};
    death->AddComponent<DeathBlocksArea>();
}

void BuildSpawner(const DravikSceneSettings& settings)
{
    const float columns = static_cast<float>(settings.columns);
    const float rows = static_cast<float>(settings.rows);
    const Vec2 currentZone{(columns - 1.0f) / 2.0f, -kCurrentZoneBelow};
    const Vec2 holdZone{kHeaderZonesInset, rows - 0.5f + kHeaderZonesAbove};
    const Vec2 nextZone{columns - 1.0f - kHeaderZonesInset, rows - 0.5f + kHeaderZonesAbove};
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<BlockSpawnerDravik>();
    const int colours = std::clamp(settings.colours, 1, dravikart::kBlockColourCount);
    for (int i = 0; i < colours; ++i)
        spawner.m_Figures.push_back(
            MakeBlockTemplate(fmt::format("DravikBlock_Colour{}", i), dravikart::ColourBlock(i)));
    spawner.m_blockMulti = MakeBlockTemplate(kMultiBlockName, dravikart::MultiColourBlock());
    for (const TutorialBlock& block : kTutorialBlocks)
        spawner.m_tutorialFigures.push_back(MakeBlockTemplate(block.name, PictureOf(block.colour)));
    spawner.m_currentFigureZone = MakeZone("CurrentFigureZone", currentZone, kCurrentPanelSize);
    spawner.m_nextFigureZone = MakeZone("NextFigureZone", nextZone, kSlotPanelSize);
    spawner.m_holdFigureZone = MakeZone("HoldFigureZone", holdZone, kSlotPanelSize);
}

void BuildUi()
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIRect full;
    full.stretch = true;
    canvas->AddComponentInstance(std::make_shared<UIRect>(full));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<DravikHud>();

    hud.m_scoreText = AddText(*AddUi("txt_score", root, TopRect({0, -70}, {420, 130})), "0", 110.0f,
                              art::kText, true)
                          .RefAs<Text>();
    hud.m_bestText = AddText(*AddUi("txt_best", root, TopRect({0, -205}, {420, 70})), "BEST 0",
                             44.0f, art::kGold, false)
                         .RefAs<Text>();
    AddText(*AddUi("txt_hold", root, TopRect({-330, -40}, {260, 60})), "HOLD", 40.0f, art::kTextDim,
            true);
    AddText(*AddUi("txt_next", root, TopRect({330, -40}, {260, 60})), "NEXT", 40.0f, art::kTextDim,
            true);

    UIRect panelRect;
    panelRect.size = {860.0f, 640.0f};
    Ref<GameObject> panel = AddUi("GameOverPanel", root, panelRect);
    auto& face = panel->AddComponent<Image>();
    face.sprite = art::Panel();
    AddText(*AddUi("txt_gameOver", &panel->transform(), TopRect({0, -60}, {800, 130})), "GAME OVER",
            100.0f, art::kText, true);
    hud.m_finalText =
        AddText(*AddUi("txt_finalScore", &panel->transform(), TopRect({0, -210}, {800, 90})),
                "Score 0", 64.0f, art::kGold, false)
            .RefAs<Text>();
    UIRect buttonRect;
    buttonRect.anchor = {0.5f, 0.0f};
    buttonRect.pivot = {0.5f, 0.0f};
    buttonRect.position = {0.0f, 70.0f};
    buttonRect.size = {520.0f, 160.0f};
    Ref<GameObject> button = AddUi("btn_playAgain", &panel->transform(), buttonRect);
    auto& buttonFace = button->AddComponent<Image>();
    buttonFace.sprite = art::ButtonBackground();
    buttonFace.color = art::kPositive;
    button->AddComponent<Button>().AddListener([] { SceneManager::LoadScene("Dravik"); });
    AddText(*AddUi("txt_playAgain", &button->transform(), full), "PLAY AGAIN", 60.0f, art::kText,
            true);
    hud.m_gameOverPanel = panel;
    panel->SetActive(false);
}

} // namespace

void BuildDravikScene(Scene& scene)
{
    BuildDravikScene(scene, DravikSceneSettings{});
}

void BuildDravikScene(Scene& /*scene*/, const DravikSceneSettings& settings)
{
    for (const char* layer : {"Board", "Cells", "FigureGhost", "Figure"})
        SortingLayers::Add(layer);
    // Thrown cells fly free of the board and of the blocks.
    Physics2D::IgnoreLayerCollision(kCellLayer, kCellLayer);
    Physics2D::IgnoreLayerCollision(kCellLayer, kFigureLayer);
    Physics2D::IgnoreLayerCollision(kFigureLayer, kFigureLayer);

    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    auto& camera = cameraObject->AddComponent<Camera>();
    camera.backgroundColor = art::kBackground;
    auto& fit = cameraObject->AddComponent<CameraController>();
    fit.m_gridColumns = settings.columns;
    fit.m_gridRows = settings.rows;
    fit.m_topPadding = kTopPadding;
    fit.m_bottomPadding = kBottomPadding;
    fit.m_sidePadding = kSidePadding;

    BuildBoard(settings);
    BuildSpawner(settings);

    Ref<GameObject> controller = GameObject::Create("GameController");
    controller->AddComponent<GameControllerDravik>();
    auto& initializer = controller->AddComponent<GameInitializer>();
    initializer.m_gameName = GameName::Dravik;
    initializer.m_cameraController = fit.RefAs<CameraController>();

    Ref<GameObject> inputs = GameObject::Create("Inputs");
    Ref<GameObject> taps = GameObject::Create("DrawBlocks", &inputs->transform());
    taps->AddComponent<DrawBlocks_Dravik>().m_layer = Physics2D::LayerMask({kCellLayer});

    Ref<GameObject> header = GameObject::Create("GameHeader");
    auto& gameHeader = header->AddComponent<GameHeader>();
    gameHeader.m_holdZone = header->AddComponent<HoldZone>().RefAs<HoldZone>();

    BuildUi();
}

void RegisterDravikScene()
{
    SceneManager::Register("Dravik", static_cast<int>(GameName::Dravik),
                           [](Scene& scene) { BuildDravikScene(scene); });
}

} // namespace bv
