#pragma once
// The panel under a features tree that describes the chosen feature: its name, what it waits
// for while it cannot be had, what it does, and its next price (red while the gold does not
// reach it). Its buy button opens the feature's description dialog, where a purchase is
// confirmed.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Feature.h"

#include <optional>

namespace bv
{

class Button;
class Text;

class FeatureUIDescription : public Behaviour<FeatureUIDescription>
{
public:
    Ref<Text> m_featureName;
    Ref<Text> m_featureDescription;
    Ref<Text> m_levelRequaredText;
    Ref<Text> m_priceText; // its object also holds the coin
    Ref<Button> m_buyFeatureBtn;

    /// `feature` null: no feature chosen, the panel invites a choice.
    void SetDescription(const Feature* feature);
    void OnBuyBtnDown();

    [[nodiscard]] const std::optional<Feature>& ShownFeature() const { return m_feature; }

private:
    std::optional<Feature> m_feature;
};

} // namespace bv
