#pragma once
// The first feature within the player's gold: the first card's features button is pointed
// at, and in the game's feature screen it opens, the first feature.
#include "tutorials/MenuScenario.h"

#include <string>

namespace bv
{

class DlgAbstract;

class Scenario6_buyFetaure : public Behaviour<Scenario6_buyFetaure, MenuScenario>
{
public:
    /// The names the scene gives the buttons (the card's features button begins with it).
    std::string m_featuresButtonName = "btn_features";
    /// A feature screen's button of the first feature: the prefix and its id at the end
    /// ("btn_feature_Korvid_1").
    std::string m_featureButtonName = "btn_feature_";
    std::string m_featureButtonId = "_1";

    Ref<Button> m_activeButton;
    std::vector<Ref<Button>> m_buttonsOnFeatureDialogs;

    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::BuyFeature;
    }
    /// Gold for the cheapest first feature, a level above the first, no task in hand and no
    /// box being opened.
    [[nodiscard]] bool CanIStartTutorial() override;
    void SetStep(int step) override;
    void OnDisable() override;

    /// Stores the scenario as finished (buying any feature does too).
    static void Finish();

protected:
    void RestoreMenu() override;

private:
    void ListenToDialogs(bool state);
    void OnDlgHasBeenOpened(DlgAbstract& dialog);
    bool m_listening = false;
};

} // namespace bv
