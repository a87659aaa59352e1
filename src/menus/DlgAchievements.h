#pragma once
// A game's achievements in a recycling list: those whose next stage can be collected first,
// each group in the configuration's order. Closing runs the opener's callback (the games tab
// recounts its badge).
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Achievement.h"

#include <functional>
#include <vector>

namespace bv
{

class SliderElemet;
class SliderPoolController;
class Text;
struct Game;

class DlgAchievements : public Behaviour<DlgAchievements, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<SliderPoolController> m_sliderContoller;

    void Awake() override;
    void OpenDlg(const Game& game, std::function<void()> closeDlgCallback);
    using DlgAbstract::OpenDlg;
    /// Lists the game's achievements in their shown order.
    void Init(const Game& game);
    void OnShowItem(int itemIndex, SliderElemet& element);
    void CloseDlg() override;

    [[nodiscard]] const std::vector<Achievement>& AchievementList() const
    {
        return m_achievementList;
    }
    /// `achievements` with those whose next stage is reached first, each group in order.
    [[nodiscard]] static std::vector<Achievement>
    ShownOrder(const std::vector<Achievement>& achievements);

private:
    std::vector<Achievement> m_achievementList;
    std::function<void()> m_closeDlgCallBack;
};

} // namespace bv
