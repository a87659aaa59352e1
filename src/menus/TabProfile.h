#pragma once
// The profile tab (index 3): the player's name, level and lifetime numbers, and the buttons
// to the name and language dialogs. The numbers of games and features are counted once per
// menu entry and then followed from the events.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "menus/TabAbstract.h"

#include <string>

namespace bv
{

class Button;
class Text;
struct Feature;
struct Game;
struct Level;

class TabProfile : public Behaviour<TabProfile, TabAbstract>
{
public:
    static constexpr int kTabIndex = 3;

    Ref<Button> m_edirButton;
    Ref<Text> m_userName;
    Ref<Text> m_playerLevel;
    Ref<Text> m_gamesOpened;
    Ref<Text> m_featuresOpened;
    Ref<Text> m_bestScore;
    Ref<Text> m_gamesPlayed;
    Ref<Text> m_tasksComplete;
    Ref<Text> m_totalHightScores;
    Ref<Button> m_editUserNameBtn;
    /// The name's colour, and that of the line shown while the player has no name.
    Color m_nameColor = Color::White();
    Color m_noNameColor = Color::Rgb(150, 158, 186);

    void Init() override;
    void RefreshStatistics();
    void OnEditUserNameBtnDown();
    void OnLocalizationBtnDown();

    [[nodiscard]] int FeaturesOpenedCount() const { return m_featuresOpenedCount; }
    [[nodiscard]] int OpenedGamesCount() const { return m_openedGamesCount; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ShowEditNameButton();
    void ShowUserName(const std::string& name);
    void OnUserNameChanged(const std::string& name);
    void OnFeatureOpened(const Feature& feature);
    void OnGameAdded(const Game& game);
    void OnLevelUp(const Level& level);

    int m_featuresOpenedCount = 0;
    int m_openedGamesCount = 0;
    bool m_initialised = false;
    bool m_subscribed = false;
};

} // namespace bv
