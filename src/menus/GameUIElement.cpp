/*
 * Picks which of a card's four faces is shown for a game and carries out the presses of its
 * buttons. Init is the centre: it stores the game, names the objects, chooses the state from Game
 * and User, then fills the chosen face. The level-up and game-added handlers run Init again with
 * the stored game, and the press handlers act on that same game, doing nothing until Init has set
 * it.
 */
#include "menus/GameUIElement.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/PopUpText.h"
#include "menus/GameUI_ComingState.h"
#include "menus/GameUI_UnavailableState.h"
#include "menus/GameUI_canBuyState.h"
#include "menus/GameUI_canPlayState.h"
#include "menus/MainMenuDialogs.h"
#include "progression/GameOperations.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"

#include <algorithm>
#include <functional>

namespace bv
{

namespace
{

/// A card's own listener; a named type so that binding again (a copied card) replaces it
/// without touching the button's other listeners (its click sound's).
struct CardAction
{
    // The button owns this action, so the card is held as a Ref and looked up at each press; if
    // the card is gone, the press does nothing.
    Ref<GameUIElement> card;
    void (GameUIElement::*action)() = nullptr;

    void operator()() const
    {
        if (GameUIElement* target = card.Get())
            (target->*action)();
    }
};

void Bind(const Ref<Button>& ref, GameUIElement& card, void (GameUIElement::*action)())
{
    Button* button = ref.Get();
    if (!button)
        return;
    // target gives a pointer only if the listener is exactly a CardAction, so lambdas added by
    // others stay. It drops a CardAction whatever its method, so two of the card's refs must not
    // name the same button: the later Bind would win.
    std::erase_if(button->onClick, [](const std::function<void()>& listener)
                  { return listener.target<CardAction>() != nullptr; });
    button->AddListener(CardAction{card.RefAs<GameUIElement>(), action});
}

template <class T> void ShowFace(const Ref<T>& face, bool shown)
{
    if (T* present = face.Get())
        present->gameObject().SetActive(shown);
}

} // namespace

std::string CardButtonName(const std::string& button, const Game& game)
{
    // An unnamed game with id 7 gives "btn_play_id7". NameButtons must be given the same suffix,
    // or a lookup by this name finds nothing.
    return button + "_" + (game.name.empty() ? "id" + std::to_string(game.id) : game.name);
}

void GameUIElement::Awake()
{
    BindButtons();
}

void GameUIElement::BindButtons()
{
    Bind(m_playBtn, *this, &GameUIElement::OnPlayBtnDown);
    Bind(m_helpBtn, *this, &GameUIElement::OnOpenHelpDlgBtnDown);
    Bind(m_recordsBtn, *this, &GameUIElement::OnOpenRecordsDlgBtnDown);
    Bind(m_featuresBtn, *this, &GameUIElement::OnOpenFeatureDlgBtnDown);
    Bind(m_achievementsBtn, *this, &GameUIElement::OnOpenAchievementDlgBtnDown);
    Bind(m_buyBtn, *this, &GameUIElement::OnBuyGameBtnDown);
    Bind(m_lvlReqBtn, *this, &GameUIElement::OnLvlReqBtnDown);
}

void GameUIElement::OnEnable()
{
    EventManager::LevelUpEvent.Subscribe(this, &GameUIElement::OnLevelUp);
    EventManager::GameHasBeenAddedEvent.Subscribe(this, &GameUIElement::OnGameAdded);
}

void GameUIElement::OnDisable()
{
    EventManager::LevelUpEvent.Unsubscribe(this, &GameUIElement::OnLevelUp);
    EventManager::GameHasBeenAddedEvent.Unsubscribe(this, &GameUIElement::OnGameAdded);
}

void GameUIElement::OnCloned(const CloneMap& map)
{
    // A copy's refs still point into the source card. Bound with those, BindButtons would take
    // over the source's buttons, so the remapping has to come before the copy binds.
    m_playState = map.Remap(m_playState);
    m_buyState = map.Remap(m_buyState);
    m_unavailableState = map.Remap(m_unavailableState);
    m_comingState = map.Remap(m_comingState);
    for (Ref<Button>* button : {&m_playBtn, &m_helpBtn, &m_recordsBtn, &m_featuresBtn,
                                &m_achievementsBtn, &m_buyBtn, &m_lvlReqBtn})
        *button = map.Remap(*button);
}

void GameUIElement::Init(const Game& game)
{
    m_game = game;
    gameObject().SetName(CardButtonName("card", game));
    NameButtons(game.name.empty() ? "id" + std::to_string(game.id) : game.name);
    const User& user = User::Instance();
    // The order of the tests matters: an announced game is coming even if owned, and an owned one
    // stays playable below its required level. With required level 5, an unowned game shows LvlReq
    // at level 4 and Buy at level 5.
    if (!game.IsPlayable())
    {
        SetState(StateGameUI::Coming);
        if (GameUI_ComingState* face = m_comingState.Get())
            face->Init(game);
    }
    else if (user.HasGame(game.id))
    {
        // The face is shown before it is filled, so its OnEnable can run before its first Init.
        SetState(StateGameUI::Play);
        if (GameUI_canPlayState* face = m_playState.Get())
            face->Init(game);
    }
    else if (user.CurrentLevel().levelValue < game.lvlReq)
    {
        SetState(StateGameUI::LvlReq);
        if (GameUI_UnavailableState* face = m_unavailableState.Get())
            face->Init(game);
    }
    else
    {
        SetState(StateGameUI::Buy);
        if (GameUI_canBuyState* face = m_buyState.Get())
            face->Init(game);
    }
}

void GameUIElement::NameButtons(const std::string& suffix)
{
    const std::pair<const Ref<Button>*, const char*> buttons[] = {
        {&m_playBtn, "btn_play"},
        {&m_helpBtn, "btn_help"},
        {&m_recordsBtn, "btn_records"},
        {&m_featuresBtn, "btn_features"},
        {&m_achievementsBtn, "btn_achievements"},
        {&m_buyBtn, "btn_buy"},
        {&m_lvlReqBtn, "btn_lvlReq"}};
    for (const auto& [ref, name] : buttons)
        if (Button* button = ref->Get())
            button->gameObject().SetName(std::string(name) + "_" + suffix);
}

void GameUIElement::SetState(StateGameUI state)
{
    m_state = state;
    ShowFace(m_playState, state == StateGameUI::Play);
    ShowFace(m_buyState, state == StateGameUI::Buy);
    ShowFace(m_unavailableState, state == StateGameUI::LvlReq);
    ShowFace(m_comingState, state == StateGameUI::Coming);
}

void GameUIElement::SetEnableButtons(bool state)
{
    for (Button* button : gameObject().GetComponentsInChildren<Button>(true))
        button->interactable = state;
}

std::vector<Button*> GameUIElement::PlayStateButtons() const
{
    // Refs that do not resolve are skipped, so positions here need not match those in m_btns.
    std::vector<Button*> buttons;
    if (const GameUI_canPlayState* face = m_playState.Get())
        for (const Ref<Button>& ref : face->m_btns)
            if (Button* button = ref.Get())
                buttons.push_back(button);
    return buttons;
}

void GameUIElement::OnLevelUp(const Level& /*level*/)
{
    // Init reads the level from User, not from the argument, so User must be up to date before the
    // event goes out. Init also receives a reference to the very m_game it assigns.
    if (m_game)
        Init(*m_game);
}

void GameUIElement::OnGameAdded(const Game& /*game*/)
{
    if (m_game)
        Init(*m_game);
}

void GameUIElement::OnPlayBtnDown()
{
    // Ownership is asked of User at the press, whatever face is showing.
    if (!m_game || !User::Instance().HasGame(m_game->id))
        return;
    // Free play: no task rides along from an earlier game.
    TaskObject::Instance().InitTask(std::nullopt);
    EventManager::FreePlayBtnDownEvent.SafeInvoke(m_game->id, false);
    SceneLoader::LoadScene(m_game->id);
}

void GameUIElement::OnOpenHelpDlgBtnDown()
{
    if (m_game)
        EventManager::OpenDlgGameHelpBtnDown.SafeInvoke(*m_game);
}

void GameUIElement::OnOpenRecordsDlgBtnDown()
{
    if (m_game)
        EventManager::OpenDlgRecordBtnDown.SafeInvoke(*m_game);
}

void GameUIElement::OnOpenFeatureDlgBtnDown()
{
    if (m_game)
        EventManager::OpenDlgFeaturesBtnDown.SafeInvoke(*m_game);
}

void GameUIElement::OnOpenAchievementDlgBtnDown()
{
    MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    if (!m_game || !dialogs)
        return;
    // The callback keeps the face's own Ref, so it does not need the card and does nothing once
    // the face is gone.
    Ref<GameUI_canPlayState> face = m_playState;
    dialogs->OpenAchievements(*m_game,
                              [face]()
                              {
                                  if (GameUI_canPlayState* shown = face.Get())
                                      shown->RefreshAchievementsCount();
                              });
}

void GameUIElement::OnBuyGameBtnDown()
{
    if (!m_game || m_state != StateGameUI::Buy)
        return;
    // The price is worked out at the press; the buy face itself shows only a caption.
    EventManager::OpenDlgAddGameBtnClick.SafeInvoke(*m_game, GetNextGamePrice(), false);
}

void GameUIElement::OnLvlReqBtnDown()
{
    if (!m_game)
        return;
    if (PopUpText* popUp = PopUpText::instance.Get())
        popUp->Show(Localization::GetWithFormat("lvl_req", m_game->lvlReq), transform());
}

} // namespace bv
