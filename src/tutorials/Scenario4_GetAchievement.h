#pragma once
// The first achievement stage within reach: the games tab's achievements button of the first
// card is pointed at, and in the achievements screen it opens, the award button.
#include "tutorials/MenuScenario.h"

#include <string>

namespace bv
{

class DlgAbstract;

class Scenario4_GetAchievement : public Behaviour<Scenario4_GetAchievement, MenuScenario>
{
public:
    /// The names the scene gives the buttons (the achievements button's begins with it).
    std::string m_achievementsButtonName = "btn_achievements";
    std::string m_awardButtonName = "GetAward_b";
    /// The game whose achievements it waits for.
    std::string m_gameName = "Korvid";

    Ref<Button> m_activeButton;
    std::vector<Ref<Button>> m_achievementDlgBtns;

    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::GetAchievement;
    }
    /// A stage of the game's achievements is done and waits to be collected.
    [[nodiscard]] bool CanIStartTutorial() override;
    void SetStep(int step) override;
    void OnDisable() override;

protected:
    void RestoreMenu() override;

private:
    void ListenToDialogs(bool state);
    void OnDlgHasBeenOpened(DlgAbstract& dialog);
    bool m_listening = false;
};

} // namespace bv
