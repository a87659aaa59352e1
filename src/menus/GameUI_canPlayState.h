#pragma once
// The face of a game the player owns: the icon and the title, the play button and the help,
// records, features and achievements buttons, the mark of a new best score, and two badges
// that count what is waiting: features that can be bought, achievement stages to collect.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/IGameUIState.h"
#include "progression/Achievement.h"
#include "progression/Game.h"

#include <optional>
#include <vector>

namespace bv
{

class Button;
class DlgAbstract;
class GameObject;
class Image;
class Text;
struct Feature;
struct Level;

class GameUI_canPlayState : public Behaviour<GameUI_canPlayState>, public IGameUIState
{
public:
    Ref<Image> m_gameIcon;
    Ref<Text> m_gameTitle;
    std::vector<Ref<Button>> m_btns;
    Ref<GameObject> m_recordNewLabel;
    // Each badge is an image with its number label inside.
    Ref<Image> m_featuresCount;
    Ref<Text> m_featuresCountText;
    Ref<Image> m_achievemntsCount;
    Ref<Text> m_achievemntsCountText;

    void Init(const Game& game) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

    void RefreshFeaturesCount();
    void RefreshAchievementsCount();
    /// Features that are available and not at their last level.
    [[nodiscard]] int FeaturesWaiting() const;
    /// Achievements whose current stage is done and not yet collected.
    [[nodiscard]] int AchievementsWaiting() const;
    [[nodiscard]] const std::optional<Game>& ShownGame() const { return m_game; }

private:
    void OnFeatureBought(const Feature& feature);
    void OnLevelUp(const Level& level);
    void OnDlgOpened(DlgAbstract& dialog);

    std::optional<Game> m_game;
    std::vector<Achievement> m_achievementList;
};

} // namespace bv
