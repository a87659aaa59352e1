/*
 * Fills the panel's texts for three cases: no feature chosen, one chosen but unavailable, and one
 * available. SetDescription works out each line afresh and keeps the feature for OnBuyBtnDown,
 * which only sends the event that asks for the dialog and spends nothing itself.
 */
#include "menus/FeatureUIDescription.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/DlgFeatureDescription.h"
#include "progression/FeatureRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/ShopColors.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

void Show(Text* text, bool state)
{
    if (text)
        text->gameObject().SetActive(state);
}

} // namespace

void FeatureUIDescription::SetDescription(const Feature* feature)
{
    // Kept as a copy, so a later press does not depend on the caller's object.
    if (feature)
        m_feature = *feature;
    else
        m_feature.reset();
    const bool available = feature && FeatureRules::IsAvailabe(*feature);

    Show(m_featureName.Get(), feature != nullptr);
    // An unavailable feature keeps its name object shown but empty, and its description is emptied
    // below in the same way.
    if (Text* name = m_featureName.Get())
        name->SetText(available ? feature->GetGeneratedNameTranslate() : "");

    // Only the lines of what is really missing: a parent already opened is not asked for
    // again while the level is what holds the feature back.
    Show(m_levelRequaredText.Get(), feature && !available);
    if (Text* required = m_levelRequaredText.Get(); required && feature && !available)
    {
        required->SetText(DlgFeatureDescription::RequirementText(*feature));
        required->color = kUnavaliableColor;
    }

    if (Text* description = m_featureDescription.Get())
    {
        if (!feature)
            description->SetText(Localization::Get("dlg_mess_demo"));
        else
            description->SetText(available ? feature->GetDescriptionTranslate() : "");
    }

    Show(m_priceText.Get(), feature != nullptr);
    if (Text* price = m_priceText.Get(); price && feature)
    {
        const int amount = feature->CurrentPrice();
        price->SetText(fmt::format("{}", amount));
        // Gold equal to the price is enough: with a price of 500, 499 gives the unavailable colour
        // and 500 the available one.
        price->color = User::Gold() < amount ? kUnavaliableColor : kAvaliableColor;
    }

    // For a null feature available is already false, so the last-level question is not asked
    // through a null pointer.
    if (Button* buy = m_buyFeatureBtn.Get())
        buy->gameObject().SetActive(available && !feature->IsLastLevel());
}

void FeatureUIDescription::OnBuyBtnDown()
{
    if (m_feature)
        EventManager::OpenDlgFeatureDescriptionBtnClick.SafeInvoke(*m_feature, false);
}

} // namespace bv
