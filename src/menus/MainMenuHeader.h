#pragma once
// The strip above the menu with the profile's gold, gems, level and experience, and the
// buttons that lead to the shop for more gold or gems. Labels that the scene does not have are
// skipped. The experience part follows level-ups only (and RefreshHeader), not every change
// of experience: the bar fills as the flying stars of a reward land, not before. A tutorial
// locks the buttons; in development builds the level button adds a level.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace bv
{

class Button;
class Image;
class Slider;
class Text;
struct Level;
enum class TutorialScenario;

class MainMenuHeader : public Behaviour<MainMenuHeader>
{
public:
    Ref<Text> m_goldCountText;
    Ref<Text> m_gemsCountText;
    Ref<Text> m_levelText;
    Ref<Text> m_expCountText;
    Ref<Image> m_goldIcon;
    Ref<Image> m_gemsIcon;
    Ref<Image> m_expIcon;
    Ref<Slider> m_exprienceSlider;
    Ref<Button> m_goToGoldBtn;
    Ref<Button> m_goToGemsBtn;
    Ref<Button> m_addLvlBtn;
    /// Set by the scene: the level button works only in development builds.
    bool m_isDevelopmentBuild = false;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    /// Shows the profile and follows its gold, gems and level from now on.
    void Init();
    void RefreshHeader();
    /// Opens the shop tab ("Gold", "Gems").
    void GoToShop(const std::string& shopSection);
    /// Adds exactly the experience the next level still needs, raises the level and shows
    /// the level-up dialog.
    void AddLevel();

    /// Where the flying rewards land (world x, y of the icons).
    [[nodiscard]] Vec2 GetGoldFieldPosition() const;
    [[nodiscard]] Vec2 GetGemFieldPosition() const;
    [[nodiscard]] Vec2 GetExpFieldPosition() const;

    static inline Ref<MainMenuHeader> instance;

private:
    void OnGoldChanged(int delta);
    void OnGemsChanged(int delta);
    void OnLevelUp(const Level& level);
    void OnTutorialStart(TutorialScenario scenario);
    void OnTutorialEnd(TutorialScenario scenario);
    void SetButtonsInteractable(bool interactable);
    void RefreshGold();
    void RefreshGems();
    void RefreshExperience();
    void Subscribe(bool on);

    bool m_subscribed = false;
};

} // namespace bv
