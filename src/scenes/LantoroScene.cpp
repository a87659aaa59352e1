#include "scenes/LantoroScene.h"
#include "scenes/SceneBuilding.h"

#include "core/CameraController.h"
#include "core/DeathBlocksArea.h"
#include "core/DrawFigure.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/GameInitializer.h"
#include "core/HintEffectSquare.h"
#include "core/HoldZone.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "games/lantoro/FigureLantoro.h"
#include "games/lantoro/FigureSpawnerLantoro.h"
#include "games/lantoro/GameControllerLantoro.h"
#include "games/lantoro/GridCellLantoro.h"
#include "games/lantoro/GridLantoro.h"
#include "scenes/Art.h"
#include "scenes/GameAids.h"
#include "scenes/TaskTimerView.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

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
constexpr float kCurrentZoneBelow = 2.9f;
constexpr float kHeaderZonesAbove = 2.0f;
constexpr float kHeaderZonesInset = 0.9f;
constexpr float kSlotPanelSize = 2.9f;
constexpr float kCurrentPanelSize = 3.6f;
// Figure sizes in each slot.
constexpr float kCurrentScale = 0.7f;
constexpr float kNextScale = 0.55f;
constexpr float kHoldScale = 0.55f;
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
constexpr int kCellLayer = 8;
constexpr int kFigureLayer = 9;
constexpr int kDeathLayer = 10;
constexpr int kOverlayLayer = 11; // taps on the header's closed slots
// Seconds without a touch before the hint shows where the current figure fits.
constexpr float kHintDelay = 5.0f;
// The task's countdown and progress, under the score and the line count (canvas units).
constexpr TaskTimerViewSettings kTaskTexts{.timerPosition = {0.0f, -330.0f},
                                           .progressPosition = {0.0f, -390.0f}};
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

int ColourOf(KorvidShape type)
{
    for (const LetterColour& c : kColours)
        if (type >= c.first && type <= c.last)
            return c.colour;
    return 0;
}

Color Lighter(Color c, float amount)
{
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount,
            c.a};
}

/// "Figure_L_90" becomes "FigureLantoro_L_90".
std::string TemplateName(KorvidShape type)
{
    std::string_view name = KorvidFigureHolder::Name(type);
    constexpr std::string_view kTablePrefix = "Figure_";
    if (name.starts_with(kTablePrefix))
        name.remove_prefix(kTablePrefix.size());
    return std::string(kTemplatePrefix) + std::string(name);
}

/// The score, the best score of the run, the lines of this game and, at game over, the
/// "play again" button.
class LantoroHud : public Behaviour<LantoroHud>
{
public:
    Ref<Text> m_scoreText;
    Ref<Text> m_bestText;
    Ref<Text> m_linesText;
    Ref<GameObject> m_gameOverPanel;
    Ref<Text> m_finalText;

    void OnEnable() override
    {
        GameController::EndOfGameEvent.Subscribe(this, &LantoroHud::OnEnd);
        Grid::DeleteRowsEvent.Subscribe(this, &LantoroHud::OnLines);
    }
    void OnDisable() override
    {
        GameController::EndOfGameEvent.Unsubscribe(this, &LantoroHud::OnEnd);
        Grid::DeleteRowsEvent.Unsubscribe(this, &LantoroHud::OnLines);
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
        m_linesText = map.Remap(m_linesText);
        m_gameOverPanel = map.Remap(m_gameOverPanel);
        m_finalText = map.Remap(m_finalText);
    }

private:
    void OnLines(int count)
    {
        m_lines += count;
        if (Text* text = m_linesText.Get())
            text->SetText(fmt::format("LINES {}", m_lines));
    }
    void OnEnd(bool /*isGameOver*/)
    {
        s_bestScore = std::max(s_bestScore, GameController::CurrScore());
        if (Text* text = m_finalText.Get())
            text->SetText(fmt::format("Score {}", GameController::CurrScore()));
        if (GameObject* panel = m_gameOverPanel.Get())
            panel->SetActive(true);
    }

    int m_shownScore = -1;
    int m_lines = 0;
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
    auto& gridCell = cell->AddComponent<GridCellLantoro>();
    gridCell.m_emptyState = art::EmptyCell();
    gridCell.m_growDelay = kGrowDelay;
    gridCell.m_growStep = kGrowStep;

    Ref<GameObject> hint = GameObject::Create("HintEffectSquare", &cell->transform());
    hint->transform().SetLocalPosition({0.0f, 0.0f, -0.001f});
    AddSprite(*hint, nullptr, "Cells", 1).color = Color::Clear();
    gridCell.m_hintEffect = hint->AddComponent<HintEffectSquare>().RefAs<HintEffectSquare>();
    AddHintMarkerAnimation(*hint);
    return cell;
}

Ref<GameObject> MakeFigureTemplate(KorvidShape type, std::string name = {})
{
    const auto points = KorvidFigureHolder::Points(type);
    const Color colour = art::PaletteColor(ColourOf(type));
    if (name.empty())
        name = TemplateName(type);
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kFigureLayer);
    auto& figure = root->AddComponent<FigureLantoro>();
    figure.m_shapeType = type;
    figure.m_sprite1 = art::Block(colour);
    figure.m_sprite2 = art::Block(Lighter(colour, 0.12f));
    figure.m_highlightSprite = art::Block(Lighter(colour, kHighlightLighten));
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

Ref<GameObject> MakeZone(const std::string& name, Vec2 at, float panelSize)
{
    Ref<GameObject> zone = GameObject::Create(name);
    zone->transform().SetPosition({at.x, at.y, 0.0f});
    if (panelSize > 0.0f)
    {
        Ref<GameObject> panel = GameObject::Create(name + "_Panel", &zone->transform());
        panel->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        const int pixels = static_cast<int>(panelSize * art::kPixelsPerUnit);
        AddSprite(*panel, art::RoundedRect(pixels, pixels, 28, art::kPanelColor), "Board");
    }
    return zone;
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
    Ref<GameObject> back = GameObject::Create("BoardBackground");
    back->transform().SetPosition({(columns - 1) / 2.0f, (rows - 1) / 2.0f, 1.0f});
    const int w = static_cast<int>((columns + 0.3f) * art::kPixelsPerUnit);
    const int h = static_cast<int>((rows + 0.3f) * art::kPixelsPerUnit);
    AddSprite(*back, art::RoundedRect(w, h, 24, art::kBoardBackground), "Board", 1);

    Ref<GameObject> board = GameObject::Create("Grid");
    auto& grid = board->AddComponent<GridLantoro>();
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

struct SlotZones
{
    Vec2 current;
    Vec2 hold;
    Vec2 next;
};

SlotZones ZonesOf(const LantoroSceneSettings& settings)
{
    const float columns = static_cast<float>(settings.columns);
    const float rows = static_cast<float>(settings.rows);
    return {.current = {(columns - 1.0f) / 2.0f, -kCurrentZoneBelow},
            .hold = {kHeaderZonesInset, rows + kHeaderZonesAbove},
            .next = {columns - 1.0f - kHeaderZonesInset, rows + kHeaderZonesAbove}};
}

void BuildSpawner(const LantoroSceneSettings& settings)
{
    const SlotZones zones = ZonesOf(settings);
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerLantoro>();
    for (int i = 0; i < static_cast<int>(KorvidShape::Figure_SingleBlock); ++i)
        spawner.m_Figures.push_back(MakeFigureTemplate(static_cast<KorvidShape>(i)));
    spawner.m_singleBlock = MakeFigureTemplate(KorvidShape::Figure_SingleBlock);
    for (const TutorialFigure& figure : kTutorialFigures)
        spawner.m_tutorialFigures.push_back(MakeFigureTemplate(figure.shape, figure.name));
    spawner.m_currentFigureZone = MakeZone("CurrentFigureZone", zones.current, kCurrentPanelSize);
    spawner.m_nextFigureZone = MakeZone("NextFigureZone", zones.next, kSlotPanelSize);
    spawner.m_holdFigureZone = MakeZone("HoldFigureZone", zones.hold, kSlotPanelSize);
}

void BuildUi()
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIRect full;
    full.stretch = true;
    canvas->AddComponentInstance(std::make_shared<UIRect>(full));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<LantoroHud>();

    hud.m_scoreText = AddText(*AddUi("txt_score", root, TopRect({0, -70}, {420, 130})), "0", 110.0f,
                              art::kText, true)
                          .RefAs<Text>();
    hud.m_bestText = AddText(*AddUi("txt_best", root, TopRect({0, -205}, {420, 70})), "BEST 0",
                             44.0f, art::kGold, false)
                         .RefAs<Text>();
    hud.m_linesText = AddText(*AddUi("txt_lines", root, TopRect({0, -270}, {420, 60})), "LINES 0",
                              36.0f, art::kTextDim, false)
                          .RefAs<Text>();
    AddText(*AddUi("txt_hold", root, TopRect({-380, -40}, {260, 60})), "HOLD", 40.0f, art::kTextDim,
            true);
    AddText(*AddUi("txt_next", root, TopRect({380, -40}, {260, 60})), "NEXT", 40.0f, art::kTextDim,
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
    button->AddComponent<Button>().AddListener([] { SceneManager::LoadScene("Lantoro"); });
    AddText(*AddUi("txt_playAgain", &button->transform(), full), "PLAY AGAIN", 60.0f, art::kText,
            true);
    hud.m_gameOverPanel = panel;
    panel->SetActive(false);
}

} // namespace

void BuildLantoroScene(Scene& scene)
{
    BuildLantoroScene(scene, LantoroSceneSettings{});
}

void BuildLantoroScene(Scene& /*scene*/, const LantoroSceneSettings& settings)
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
    controller->AddComponent<GameControllerLantoro>();
    auto& initializer = controller->AddComponent<GameInitializer>();
    initializer.m_gameName = GameName::Lantoro;
    initializer.m_cameraController = fit.RefAs<CameraController>();

    Ref<GameObject> inputs = GameObject::Create("Inputs");
    Ref<GameObject> draw = GameObject::Create("DrawFigure", &inputs->transform());
    draw->AddComponent<DrawFigure>().m_layer = Physics2D::LayerMask({kCellLayer});

    Ref<GameObject> header = GameObject::Create("GameHeader");
    auto& gameHeader = header->AddComponent<GameHeader>();
    gameHeader.m_holdZone = header->AddComponent<HoldZone>().RefAs<HoldZone>();

    BuildUi();
    AddTaskTimerView(kTaskTexts);

    const SlotZones zones = ZonesOf(settings);
    AddGameAids(GameAidsSettings{.holdZone = zones.hold,
                                 .nextZone = zones.next,
                                 .zoneSize = kSlotPanelSize,
                                 .overlayLayer = kOverlayLayer,
                                 .hintDelay = kHintDelay});
}

void RegisterLantoroScene()
{
    SceneManager::Register("Lantoro", static_cast<int>(GameName::Lantoro),
                           [](Scene& scene) { BuildLantoroScene(scene); });
}

} // namespace bv
