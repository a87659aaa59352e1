#include "scenes/OstrelScene.h"
#include "scenes/SceneBuilding.h"

#include "core/CameraController.h"
#include "core/DeathBlocksArea.h"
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
#include "games/ostrel/DrawFigureOstrel.h"
#include "games/ostrel/FigureOstrel.h"
#include "games/ostrel/FigureSpawnerOstrel.h"
#include "games/ostrel/GameControllerOstrel.h"
#include "games/ostrel/GridOstrel.h"
#include "scenes/Art.h"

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
constexpr float kCurrentZoneBelow = 3.0f;
constexpr float kHeaderZonesAbove = 1.9f;
constexpr float kHeaderZonesInset = 0.9f;
constexpr float kSlotPanelSize = 2.9f;
// Figure sizes in each slot.
constexpr float kCurrentScale = 0.7f;
constexpr float kNextScale = 0.5f;
constexpr float kHoldScale = 0.5f;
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
// Physics layers.
constexpr int kCellLayer = 8;
constexpr int kFigureLayer = 9;
constexpr int kDeathLayer = 10;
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

Color Lighter(Color c, float amount)
{
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount,
            c.a};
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
    return {{h, 0.0f},       {h / 2.0f, 0.5f},  {-h / 2.0f, 0.5f},
            {-h, 0.0f},      {-h / 2.0f, -0.5f}, {h / 2.0f, -0.5f}};
}

/// Shows the score, the best score and, at game over, the "play again" button.
class OstrelHud : public Behaviour<OstrelHud>
{
public:
    Ref<Text> m_scoreText;
    Ref<Text> m_bestText;
    Ref<GameObject> m_gameOverPanel;
    Ref<Text> m_finalText;

    void OnEnable() override { GameController::EndOfGameEvent.Subscribe(this, &OstrelHud::OnEnd); }
    void OnDisable() override
    {
        GameController::EndOfGameEvent.Unsubscribe(this, &OstrelHud::OnEnd);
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
    AddSprite(*cell, art::HexagonEmptyCell(), "Cells");
    cell->AddComponent<PolygonCollider2D>().points = HexPolygon();
    cell->AddComponent<Rigidbody2D>().SetKinematic(true);
    auto& gridCell = cell->AddComponent<GridCell>();
    gridCell.m_emptyState = art::HexagonEmptyCell();
    gridCell.m_speedMovement = kCellSpeed;
    gridCell.m_delayBeforeMovement = kCellDelay;

    Ref<GameObject> hint = GameObject::Create("HintEffectSquare", &cell->transform());
    hint->transform().SetLocalPosition({0.0f, 0.0f, -0.001f});
    AddSprite(*hint, nullptr, "Cells", 1).color = Color::Clear();
    gridCell.m_hintEffect = hint->AddComponent<HintEffectSquare>().RefAs<HintEffectSquare>();
    return cell;
}

Ref<GameObject> MakeFigureTemplate(OstrelShape type, std::string name = {})
{
    const auto points = OstrelFigureHolder::Points(type);
    const Color colour = ColourOf(type);
    if (name.empty())
        name = std::string(OstrelFigureHolder::Name(type));
    Ref<GameObject> root = GameObject::CreateTemplate(name);
    root->SetLayer(kFigureLayer);
    auto& figure = root->AddComponent<FigureOstrel>();
    figure.m_shapeType = type;
    figure.m_sprite1 = art::Hexagon(colour);
    figure.m_sprite2 = art::Hexagon(Lighter(colour, 0.12f));
    figure.m_highlightSprite = art::Hexagon(Lighter(colour, 0.4f));
    figure.m_currentFigureScaleFactor = kCurrentScale;
    figure.m_nextFigureScaleFactor = kNextScale;
    figure.m_holdFigureScaleFactor = kHoldScale;

    Vec2 low = LocalOfPoint(points.front());
    Vec2 high = low;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vec2 at = LocalOfPoint(points[i]);
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
        Ref<GameObject> block = GameObject::Create(fmt::format("Block_{}", i), &root->transform());
        block->transform().SetLocalPosition({at.x, at.y});
        AddSprite(*block, figure.m_sprite1, "FigureGhost");
    }
    auto& box = root->AddComponent<BoxCollider2D>();
    box.offset = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f};
    box.size = {high.x - low.x + 2.0f * kHexHalfWidth + kColliderMargin,
                high.y - low.y + 1.0f + kColliderMargin};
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

    Ref<GameObject> death = GameObject::Create("DeathBlocksArea");
    death->SetLayer(kDeathLayer);
    death->transform().SetPosition({(left + right) / 2.0f, kDeathAreaY, 0.0f});
    auto& area = death->AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    area.size = {60.0f, 2.0f};
    death->AddComponent<DeathBlocksArea>();
}

void BuildSpawner(const OstrelSceneSettings& settings)
{
    const float width = kXDelta * static_cast<float>(settings.columns - 1);
    const float rows = static_cast<float>(settings.rows);
    const Vec2 currentZone{width / 2.0f, -kCurrentZoneBelow};
    const Vec2 holdZone{kHeaderZonesInset, rows + kHeaderZonesAbove};
    const Vec2 nextZone{width - kHeaderZonesInset, rows + kHeaderZonesAbove};
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerOstrel>();
    for (int i = 0; i < static_cast<int>(OstrelShape::Figure_Single); ++i)
        spawner.m_Figures.push_back(MakeFigureTemplate(static_cast<OstrelShape>(i)));
    spawner.m_singleBlock = MakeFigureTemplate(OstrelShape::Figure_Single);
    for (const TutorialFigure& figure : kTutorialFigures)
        spawner.m_tutorialFigures.push_back(MakeFigureTemplate(figure.shape, figure.name));
    spawner.m_currentFigureZone = MakeZone("CurrentFigureZone", currentZone, false);
    spawner.m_nextFigureZone = MakeZone("NextFigureZone", nextZone, true);
    spawner.m_holdFigureZone = MakeZone("HoldFigureZone", holdZone, true);
}

void BuildUi()
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIRect full;
    full.stretch = true;
    canvas->AddComponentInstance(std::make_shared<UIRect>(full));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<OstrelHud>();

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
    button->AddComponent<Button>().AddListener([] { SceneManager::LoadScene("Ostrel"); });
    AddText(*AddUi("txt_playAgain", &button->transform(), full), "PLAY AGAIN", 60.0f, art::kText,
            true);
    hud.m_gameOverPanel = panel;
    panel->SetActive(false);
}

} // namespace

void BuildOstrelScene(Scene& scene)
{
    BuildOstrelScene(scene, OstrelSceneSettings{});
}

void BuildOstrelScene(Scene& /*scene*/, const OstrelSceneSettings& settings)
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
    fit.m_xDeltaSize = kXDelta;
    fit.m_yDeltaSize = 1.0f;
    fit.m_topPadding = kTopPadding;
    fit.m_bottomPadding = kBottomPadding;
    fit.m_sidePadding = kSidePadding;

    BuildBoard(settings);
    BuildSpawner(settings);

    Ref<GameObject> controller = GameObject::Create("GameController");
    controller->AddComponent<GameControllerOstrel>();
    auto& initializer = controller->AddComponent<GameInitializer>();
    initializer.m_gameName = GameName::Ostrel;
    initializer.m_cameraController = fit.RefAs<CameraController>();

    Ref<GameObject> inputs = GameObject::Create("Inputs");
    Ref<GameObject> draw = GameObject::Create("DrawFigure", &inputs->transform());
    draw->AddComponent<DrawFigureOstrel>().m_layer = Physics2D::LayerMask({kCellLayer});

    Ref<GameObject> header = GameObject::Create("GameHeader");
    auto& gameHeader = header->AddComponent<GameHeader>();
    gameHeader.m_holdZone = header->AddComponent<HoldZone>().RefAs<HoldZone>();

    BuildUi();
}

void RegisterOstrelScene()
{
    SceneManager::Register("Ostrel", static_cast<int>(GameName::Ostrel),
                           [](Scene& scene) { BuildOstrelScene(scene); });
}

} // namespace bv
