#pragma once
// One game's card in the games tab. It shows exactly one of four faces: play (owned), buy (the
// player's level allows it), level required, coming (an announced game). The face is chosen
// again on every level-up and every game added, so a card changes as soon as its game opens.
// Its buttons carry the game's member name ("btn_play_Korvid") so that each can be found.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Game.h"

#include <optional>
#include <string>
#include <vector>

namespace bv
{

class Button;
class GameUI_ComingState;
class GameUI_UnavailableState;
class GameUI_canBuyState;
class GameUI_canPlayState;
struct Level;

class GameUIElement : public Behaviour<GameUIElement>
{
public:
    enum class StateGameUI
    {
        Play = 0,
        Buy = 1,
        LvlReq = 2,
        Coming = 3,
    };

    Ref<GameUI_canPlayState> m_playState;
    Ref<GameUI_canBuyState> m_buyState;
    Ref<GameUI_UnavailableState> m_unavailableState;
    Ref<GameUI_ComingState> m_comingState;
    // The faces' buttons, bound to the card when it wakes.
    Ref<Button> m_playBtn;
    Ref<Button> m_helpBtn;
    Ref<Button> m_recordsBtn;
    Ref<Button> m_featuresBtn;
    Ref<Button> m_achievementsBtn;
    Ref<Button> m_buyBtn;
    Ref<Button> m_lvlReqBtn;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

    void Init(const Game& game);
    void SetEnableButtons(bool state);

    [[nodiscard]] StateGameUI State() const { return m_state; }
    [[nodiscard]] const std::optional<Game>& GetGame() const { return m_game; }
    [[nodiscard]] std::vector<Button*> PlayStateButtons() const;

    void OnPlayBtnDown();
    void OnOpenHelpDlgBtnDown();
    void OnOpenRecordsDlgBtnDown();
    void OnOpenFeatureDlgBtnDown();
    void OnOpenAchievementDlgBtnDown();
    void OnBuyGameBtnDown();
    void OnLvlReqBtnDown();

private:
    void SetState(StateGameUI state);
    void NameButtons(const std::string& suffix);
    void BindButtons();
    void OnLevelUp(const Level& level);
    void OnGameAdded(const Game& game);

    StateGameUI m_state = StateGameUI::Play;
    std::optional<Game> m_game;
};

/// "btn_play", "btn_buy" ... as the buttons of a game's card are named: "btn_play_Korvid".
[[nodiscard]] std::string CardButtonName(const std::string& button, const Game& game);

} // namespace bv
