#pragma once
// A feature up close: its name with the value its next level gives, its icon, what it does,
// and the price of the next level. A feature that cannot be had yet says what it waits for
// instead. The buy button closes the dialog first and then buys through the shop; a feature
// at its last level (or not available) shows the OK button in its place.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Feature.h"

#include <optional>
#include <string>

namespace bv
{

class Button;
class Image;
class Text;

class DlgFeatureDescription : public Behaviour<DlgFeatureDescription, DlgAbstract>
{
public:
    Ref<Text> m_featureName;
    Ref<Image> m_featureIcon;
    Ref<Text> m_featureDescription;
    Ref<Text> m_featurePriceText;
    Ref<Button> m_buyButton;
    Ref<Button> m_okButton;

    /// From OpenDlgFeatureDescriptionBtnClick: a tree button (false) or the assistant (true).
    void OpenDlg(const Feature& feature, bool isAssistant);
    /// Closes the dialog, then buys the next level through TabShop::BuyFeature.
    void OnBuyBtnDown();

    [[nodiscard]] const std::optional<Feature>& ShownFeature() const { return m_feature; }
    [[nodiscard]] bool IsAssistant() const { return m_isAssistant; }

    /// What a feature that is not available waits for, one line each: its parent (when that
    /// is not opened) and the player's level (when it is below the tier's). Empty when
    /// nothing is missing.
    [[nodiscard]] static std::string RequirementText(const Feature& feature);

private:
    std::optional<Feature> m_feature;
    bool m_isAssistant = false;
};

} // namespace bv
