#pragma once
// More tasks for a player who has played their first task through and has none left: from the
// tasks tab to the shop, and there to the first task pack on sale.
#include "tutorials/MenuScenario.h"

#include <string>

namespace bv
{

class Scenario5_BuyTaskPack : public Behaviour<Scenario5_BuyTaskPack, MenuScenario>
{
public:
    /// A button of the tasks tab that leads to the shop's task packs, when the scene has one;
    /// else a box the player does not own leads there.
    std::string m_goToTasksSectionName = "GoToTasksSection_btn";

    std::vector<Ref<Button>> m_buttonsOnShopTab;
    std::vector<Ref<Button>> m_buttonsOnTasksTab;
    std::vector<Ref<Button>> m_taskPacksSectionButtons;
    Ref<Button> m_activeButton;

    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::BuyTasksPack;
    }
    /// No task in hand, the first one played through, no box to open, and a way to the shop.
    [[nodiscard]] bool CanIStartTutorial() override;
    void SetStep(int step) override;
    void OnTabHasBeenOpened(int tabIndex) override;

    /// The tasks tab's button that leads to the shop's task packs; none when there is none.
    [[nodiscard]] Button* FindGoToTasksSection() const;
};

} // namespace bv
