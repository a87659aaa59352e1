#include "scenes/GameHud.h"
#include "scenes/SceneBuilding.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "online/SceneLoader.h"
#include "progression/GameStatistics.h"
#include "scenes/Art.h"

#include <fmt/format.h>

#include <memory>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
constexpr Vec2 kPanelSize{860.0f, 640.0f};
constexpr Vec2 kButtonSize{360.0f, 150.0f};
constexpr float kButtonsGap = 40.0f;
constexpr float kButtonsFromBottom = 70.0f;
// A score past a record the player had already set.
constexpr Color kNewRecordColor = Color::Rgb(0, 255, 0);
// ----------------------------------------------------------------------------------------

Ref<GameObject> AddButton(const std::string& name, Transform* parent, float x, Color color,
                          const std::string& label)
{
    UIRect rect;
    rect.anchor = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.position = {x, kButtonsFromBottom};
    rect.size = kButtonSize;
    Ref<GameObject> button = AddUi(name, parent, rect);
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = color;
    button->AddComponent<Button>();
    UIRect full;
    full.stretch = true;
    AddText(*AddUi("txt_" + name.substr(name.find('_') + 1), &button->transform(), full), label,
            56.0f, art::kText, true);
    return button;
}

} // namespace

void GameHud::OnEnable()
{
    GameController::EndOfGameEvent.Subscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Subscribe(this, &GameHud::OnLines);
}

void GameHud::OnDisable()
{
    GameController::EndOfGameEvent.Unsubscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Unsubscribe(this, &GameHud::OnLines);
}

void GameHud::Start()
{
    GameController::SetCurrScore(0);
}

int GameHud::Record() const
{
    return GameStatistics::Instance().CurrGameRecord();
}

void GameHud::LateUpdate()
{
    const int score = GameController::CurrScore();
    if (score == m_shownScore)
        return;
    m_shownScore = score;
    const int record = Record();
    if (Text* text = m_scoreText.Get())
    {
        text->SetText(fmt::format("{}", score));
        text->color = record > 0 && score > record ? kNewRecordColor : art::kText;
    }
    if (Text* text = m_bestText.Get())
        text->SetText(fmt::format("BEST {}", std::max(record, score)));
}

void GameHud::OnCloned(const CloneMap& map)
{
    m_scoreText = map.Remap(m_scoreText);
    m_bestText = map.Remap(m_bestText);
    m_linesText = map.Remap(m_linesText);
    m_gameOverPanel = map.Remap(m_gameOverPanel);
    m_titleText = map.Remap(m_titleText);
    m_finalText = map.Remap(m_finalText);
}

void GameHud::OnLines(int count)
{
    m_lines += count;
    if (Text* text = m_linesText.Get())
        text->SetText(fmt::format("LINES {}", m_lines));
}

void GameHud::OnEnd(bool isGameOver)
{
    const int score = GameController::CurrScore();
    const int record = Record();
    if (Text* text = m_titleText.Get())
        text->SetText(isGameOver ? "GAME OVER" : "TASK COMPLETE");
    if (Text* text = m_finalText.Get())
        text->SetText(record > 0 && score > record ? fmt::format("New record {}", score)
                                                   : fmt::format("Score {}", score));
    if (GameObject* panel = m_gameOverPanel.Get())
        panel->SetActive(true);
}

GameHud& AddGameHud(const GameHudSettings& settings)
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIRect full;
    full.stretch = true;
    canvas->AddComponentInstance(std::make_shared<UIRect>(full));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<GameHud>();

    hud.m_scoreText = AddText(*AddUi("txt_score", root, TopRect({0, -70}, {420, 130})), "0", 110.0f,
                              art::kText, true)
                          .RefAs<Text>();
    hud.m_bestText = AddText(*AddUi("txt_best", root, TopRect({0, -205}, {420, 70})), "BEST 0",
                             44.0f, art::kGold, false)
                         .RefAs<Text>();
    if (settings.showLines)
        hud.m_linesText = AddText(*AddUi("txt_lines", root, TopRect({0, -270}, {420, 60})),
                                  "LINES 0", 36.0f, art::kTextDim, false)
                              .RefAs<Text>();
    if (settings.slotLabels)
    {
        const float x = settings.slotLabelsX;
        AddText(*AddUi("txt_hold", root, TopRect({-x, -40}, {260, 60})), "HOLD", 40.0f,
                art::kTextDim, true);
        AddText(*AddUi("txt_next", root, TopRect({x, -40}, {260, 60})), "NEXT", 40.0f,
                art::kTextDim, true);
    }

    UIRect panelRect;
    panelRect.size = kPanelSize;
    Ref<GameObject> panel = AddUi("GameOverPanel", root, panelRect);
    panel->AddComponent<Image>().sprite = art::Panel();
    Transform* inside = &panel->transform();
    hud.m_titleText = AddText(*AddUi("txt_gameOver", inside, TopRect({0, -60}, {800, 130})),
                              "GAME OVER", 100.0f, art::kText, true)
                          .RefAs<Text>();
    hud.m_finalText = AddText(*AddUi("txt_finalScore", inside, TopRect({0, -210}, {800, 90})),
                              "Score 0", 64.0f, art::kGold, false)
                          .RefAs<Text>();

    // Side by side when the menu is there to go back to; "play again" alone otherwise.
    const float offset = (kButtonSize.x + kButtonsGap) / 2.0f;
    const bool hasMenu = SceneManager::IsRegistered(SceneLoader::kMainMenuScene);
    Ref<GameObject> again =
        AddButton("btn_playAgain", inside, hasMenu ? offset : 0.0f, art::kPositive, "PLAY AGAIN");
    again->GetComponent<Button>()->AddListener([] { SceneLoader::RestartScene(); });
    Ref<GameObject> menu = AddButton("btn_menu", inside, -offset, art::kAccent, "MENU");
    menu->GetComponent<Button>()->AddListener([] { SceneLoader::LoadMainMenuAfterGame(); });
    menu->SetActive(hasMenu);

    hud.m_gameOverPanel = panel;
    panel->SetActive(false);
    return hud;
}

} // namespace bv
