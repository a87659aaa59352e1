#pragma once
// The strip above the menu with the profile's gold, gems, level and experience. Labels that
// the scene does not have are skipped.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Slider;
class Text;
struct Level;

class MainMenuHeader : public Behaviour<MainMenuHeader>
{
public:
    Ref<Text> m_goldCountText;
    Ref<Text> m_gemsCountText;
    Ref<Text> m_levelText;
    Ref<Text> m_expCountText;
    Ref<Slider> m_exprienceSlider;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    /// Shows the profile and follows its gold, gems and level from now on.
    void Init();
    void RefreshHeader();

    static inline Ref<MainMenuHeader> instance;

private:
    void OnGoldChanged(int delta);
    void OnGemsChanged(int delta);
    void OnLevelUp(const Level& level);
    void RefreshGold();
    void RefreshGems();
    void RefreshExperience();
    void Subscribe(bool on);

    bool m_subscribed = false;
};

} // namespace bv
