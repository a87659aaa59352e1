#include "scenes/ZibbaScene.h"
#include "scenes/SceneBuilding.h"

#include "core/CameraController.h"
#include "core/DeathBlocksArea.h"
#include "core/DrawFigure.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/GameInitializer.h"
#include "core/GridCell.h"
#include "core/HintEffectSquare.h"
#include "core/HoldZone.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "games/zibba/FigureSpawnerZibba.h"
#include "games/zibba/FigureZibba.h"
#include "games/zibba/GameControllerMurrel.h"
#include "games/zibba/GameController_Zibba.h"
#include "games/zibba/GridZibba.h"
#include "scenes/Art.h"
#include "scenes/ZibbaArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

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
constexpr float kCurrentZoneBelow = 3.1f;
constexpr float kHeaderZonesAbove = 2.0f;
constexpr float kHeaderZonesInset = 1.0f;
constexpr float kSlotPanelSize = 3.0f;
// Figure sizes in each slot: a standing I must stay clear of the board and of its panel.
constexpr float kCurrentScale = 0.6f;
constexpr float kNextScale = 0.45f;
constexpr float kHoldScale = 0.45f;
// Extra tap area around a figure's blocks, world units at full size.
constexpr float kColliderMargin = 0.8f;
// Cells: how fast they slide into place, and the wait before they start.
constexpr float kCellSpeed = 12.0f;
constexpr float kCellDelay = 0.05f;
constexpr float kFallInterval = 0.01f;
// The thrown cells end here, out of view below the board.
constexpr float kDeathAreaY = -16.0f;
// Physics layers.
constexpr int kCellLayer = 8;
constexpr int kFigureLayer = 9;
constexpr int kDeathLayer = 10;
// Palette index of each pentomino (before the game's colour shift), by ZibbaShape value.
constexpr int kColours[kZibbaShapeCount] = {0, 4, 1, 5, 2, 6, 3, 7, 0, 4, 5, 1, 7};
// The Zibba tutorial's figures in the order it asks for them; the names key its cells.
constexpr PentominoTutorialFigure kZibbaTutorialFigures[] = {
    {"Figure_J_180", ZibbaShape::Figure_L},
    {"Figure_I_90", ZibbaShape::Figure_I},
    {"Figure_J", ZibbaShape::Figure_L},
};
// ----------------------------------------------------------------------------------------

Color Lighter(Color c, float amount)
{
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount,
            c.a};
}

/// The score, the best score of the run and, at the end, the "play again" panel.
class PentominoHud : public Behaviour<PentominoHud>
{
public:
    std::string m_sceneName;
    Ref<Text> m_scoreText;
    Ref<Text> m_bestText;
    Ref<GameObject> m_gameOverPanel;
    Ref<Text> m_finalText;

    void OnEnable() override
    {
        GameController::EndOfGameEvent.Subscribe(this, &PentominoHud::OnEnd);
    }
    void OnDisable() override
    {
        GameController::EndOfGameEvent.Unsubscribe(this, &PentominoHud::OnEnd);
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
    auto& gridCell = cell->AddComponent<GridCell>();
    gridCell.m_emptyState = art::EmptyCell();
    gridCell.m_speedMovement = kCellSpeed;
    gridCell.m_delayBeforeMovement = kCellDelay;

    Ref<GameObject> hint = GameObject::Create("HintEffectSquare", &cell->transform());
    hint->transform().SetLocalPosition({0.0f, 0.0f, -0.001f});
    AddSprite(*hint, nullptr, "Cells", 1).color = Color::Clear();
    gridCell.m_hintEffect = hint->AddComponent<HintEffectSquare>().RefAs<HintEffectSquare>();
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
    root->SetLayer(kFigureLayer);
    auto& figure = root->AddComponent<FigureZibba>();
    figure.m_shapeType = shape;
    figure.m_sprite1 = art::Block(colour);
    figure.m_sprite2 = art::Block(Lighter(colour, 0.12f));
    figure.m_highlightSprite = art::Block(Lighter(colour, 0.4f));
    figure.m_goldSprite = zibba_art::GoldBlock();
    figure.m_goldHighlightSprite = zibba_art::GoldHighlight();
    figure.m_currentFigureScaleFactor = kCurrentScale;
    figure.m_nextFigureScaleFactor = kNextScale;
    figure.m_holdFigureScaleFactor = kHoldScale;

    Vec2Int low = points.front();
    Vec2Int high = points.front();
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vec2Int p = points[i];
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        Ref<GameObject> block = GameObject::Create(fmt::format("Block_{}", i), &root->transform());
        block->transform().SetLocalPosition({static_cast<float>(p.x), static_cast<float>(p.y)});
        AddSprite(*block, figure.m_sprite1, "FigureGhost");
    }
    auto& box = root->AddComponent<BoxCollider2D>();
    box.offset = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f};
    box.size = {static_cast<float>(high.x - low.x + 1) + kColliderMargin,
                static_cast<float>(high.y - low.y + 1) + kColliderMargin};
    return root;
}

Ref<GameObject> MakeZone(const std::string& name, Vec2 at, bool withPanel)
{
    Ref<GameObject> zone = GameObject::Create(name);
    zone->transform().SetPosition({at.x, at.y, 0.0f});
    if (withPanel)
    {
        Ref<GameObject> panel = GameObject::Create(name + "_Panel", &zone->transform());
        panel->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        const int pixels = static_cast<int>(kSlotPanelSize * art::kPixelsPerUnit);
        AddSprite(*panel, art::RoundedRect(pixels, pixels, 28, art::kPanelColor), "Board");
    }
    return zone;
}

void BuildBoard(const PentominoSceneSettings& settings)
{
    const int columns = settings.columns;
    const int rows = settings.rows;
    Ref<GameObject> back = GameObject::Create("BoardBackground");
    back->transform().SetPosition({(columns - 1) / 2.0f, (rows - 1) / 2.0f, 1.0f});
    const int w = static_cast<int>((columns + 0.3f) * art::kPixelsPerUnit);
    const int h = static_cast<int>((rows + 0.3f) * art::kPixelsPerUnit);
    AddSprite(*back, art::RoundedRect(w, h, 24, art::kBoardBackground), "Board");

    Ref<GameObject> board = GameObject::Create("Grid");
    auto& grid = board->AddComponent<GridZibba>();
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

void BuildSpawner(const PentominoSceneSettings& settings)
{
    const float columns = static_cast<float>(settings.columns);
    const float rows = static_cast<float>(settings.rows);
    const Vec2 currentZone{(columns - 1.0f) / 2.0f, -kCurrentZoneBelow};
    const Vec2 holdZone{kHeaderZonesInset, rows + kHeaderZonesAbove};
    const Vec2 nextZone{columns - 1.0f - kHeaderZonesInset, rows + kHeaderZonesAbove};
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerZibba>();
    for (int i = 0; i < static_cast<int>(ZibbaShape::Figure_SingleBlock); ++i)
        spawner.m_Figures.push_back(MakeFigureTemplate(settings, static_cast<ZibbaShape>(i)));
    spawner.m_singleBlock = MakeFigureTemplate(settings, ZibbaShape::Figure_SingleBlock);
    for (const PentominoTutorialFigure& figure : settings.tutorialFigures)
        spawner.m_tutorialFigures.push_back(
            MakeFigureTemplate(settings, figure.shape, figure.name));
    spawner.m_currentFigureZone = MakeZone("CurrentFigureZone", currentZone, false);
    spawner.m_nextFigureZone = MakeZone("NextFigureZone", nextZone, true);
    spawner.m_holdFigureZone = MakeZone("HoldFigureZone", holdZone, true);
}

void BuildUi(const PentominoSceneSettings& settings)
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIRect full;
    full.stretch = true;
    canvas->AddComponentInstance(std::make_shared<UIRect>(full));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<PentominoHud>();
    hud.m_sceneName = settings.sceneName;

    hud.m_scoreText = AddText(*AddUi("txt_score", root, TopRect({0, -70}, {420, 130})), "0", 110.0f,
                              art::kText, true)
                          .RefAs<Text>();
    hud.m_bestText = AddText(*AddUi("txt_best", root, TopRect({0, -205}, {420, 70})), "BEST 0",
                             44.0f, art::kGold, false)
                         .RefAs<Text>();
    AddText(*AddUi("txt_hold", root, TopRect({-380, -40}, {260, 60})), "HOLD", 40.0f, art::kTextDim,
            true);
    AddText(*AddUi("txt_next", root, TopRect({380, -40}, {260, 60})), "NEXT", 40.0f, art::kTextDim,
            true);

    UIRect panelRect;
    panelRect.size = {860.0f, 640.0f};
    Ref<GameObject> panel = AddUi("GameOverPanel", root, panelRect);
    panel->AddComponent<Image>().sprite = art::Panel();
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
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = art::kPositive;
    const std::string sceneName = settings.sceneName;
    button->AddComponent<Button>().AddListener([sceneName] { SceneManager::LoadScene(sceneName); });
    AddText(*AddUi("txt_playAgain", &button->transform(), full), "PLAY AGAIN", 60.0f, art::kText,
            true);
    hud.m_gameOverPanel = panel;
    panel->SetActive(false);
}

} // namespace

void BuildPentominoScene(const PentominoSceneSettings& settings)
{
    for (const char* layer : {"Board", "Cells", "FigureGhost", "Figure"})
        SortingLayers::Add(layer);
    // Thrown cells fly free of the board and of the figures.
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
    if (settings.game == GameName::Murrel)
        controller->AddComponent<GameControllerMurrel>();
    else
        controller->AddComponent<GameController_Zibba>();
    auto& initializer = controller->AddComponent<GameInitializer>();
    initializer.m_gameName = settings.game;
    initializer.m_cameraController = fit.RefAs<CameraController>();

    Ref<GameObject> inputs = GameObject::Create("Inputs");
    Ref<GameObject> draw = GameObject::Create("DrawFigure", &inputs->transform());
    draw->AddComponent<DrawFigure>().m_layer = Physics2D::LayerMask({kCellLayer});

    Ref<GameObject> header = GameObject::Create("GameHeader");
    auto& gameHeader = header->AddComponent<GameHeader>();
    gameHeader.m_holdZone = header->AddComponent<HoldZone>().RefAs<HoldZone>();

    BuildUi(settings);
}

void BuildZibbaScene(Scene& scene)
{
    BuildZibbaScene(scene, ZibbaSceneSettings{});
}

void BuildZibbaScene(Scene& /*scene*/, const ZibbaSceneSettings& settings)
{
    BuildPentominoScene(PentominoSceneSettings{
        .sceneName = "Zibba",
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
