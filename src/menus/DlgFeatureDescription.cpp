/*
 * Shows one feature and passes its purchase on to the shop. OpenDlg keeps a copy of the feature,
 * and the availability reported by FeatureRules chooses between its own name and description and a
 * general title with the missing requirements. OnBuyBtnDown uses up the kept copy, so one opening
 * leads to one purchase at most.
 */
#include "menus/DlgFeatureDescription.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/ShopColors.h"
#include "shop/TabShop.h"

#include <fmt/format.h>

namespace bv
{

std::string DlgFeatureDescription::RequirementText(const Feature& feature)
{
    std::string text;
    // An id of 0 stands for no parent, so only the level can then be missing.
    if (feature.parentID != 0)
    {
        // A parent the configuration does not have can never be bought, so it is still
        // what the feature waits for.
        const Feature* parent = Balance::Instance().GetFeature(feature.gameID, feature.parentID);
        if (!parent || parent->CurrentLevel() <= 0)
            text = Localization::Get("dlg_features_parentRequired");
    }
    const int levelRequired = feature.GetTierValues().levelRequired;
    // Reaching the required level is enough: with 6 required, level 5 adds the line and level 6
    // does not.
    if (User::Instance().CurrentLevel().levelValue < levelRequired)
    {
        if (!text.empty())
            text += "\n";
        text += Localization::GetWithFormat("dlg_features_lvlRequired", levelRequired);
    }
    return text;
}

void DlgFeatureDescription::OpenDlg(const Feature& feature, bool isAssistant)
{
    m_isAssistant = isAssistant;
    m_feature = feature;
    DlgAbstract::OpenDlg();

    const bool available = FeatureRules::IsAvailabe(feature);
    if (Text* name = m_featureName.Get())
        name->SetText(available ? feature.GetGeneratedNameTranslate()
                                : Localization::Get("dlg_featureDescription_title"));
    if (Image* icon = m_featureIcon.Get())
        icon->sprite = feature.GetIconResource();
    if (Text* description = m_featureDescription.Get())
    {
        description->SetText(available ? feature.GetDescriptionTranslate()
                                       : RequirementText(feature));
        description->color = available ? kAvaliableColor : kUnavaliableColor;
    }
    const int price = feature.CurrentPrice();
    if (Text* label = m_featurePriceText.Get())
    {
        label->SetText(fmt::format("{}", price));
        // Gold equal to the price still counts as enough. The colour is the only thing gold
        // changes here; the buy button depends on availability and the last level.
        label->color = User::Gold() < price ? kUnavaliableColor : kAvaliableColor;
    }
    const bool canBuy = available && !feature.IsLastLevel();
    if (Button* buy = m_buyButton.Get())
        buy->gameObject().SetActive(canBuy);
    if (Button* ok = m_okButton.Get())
        ok->gameObject().SetActive(!canBuy);
}

void DlgFeatureDescription::OnBuyBtnDown()
{
    // Taken at the first press: a second press before the dialog is gone buys nothing.
    if (!IsOpened() || !m_feature)
        return;
    // Copied out before the reset, which destroys the held feature, because the purchase runs
    // after it.
    Feature feature = *m_feature;
    m_feature.reset();
    CloseDlg();
    TabShop::BuyFeature(feature, m_isAssistant);
}

} // namespace bv
