/*
 * Fills the gem pack tiles from the balance configuration, matching buttons to packs by position
 * in m_keys. InitSection must run first to give the buttons their data, while UpdateSectionNoAds
 * only switches the adverts line.
 */
#include "shop/GemsShopSection.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "progression/Balance.h"
#include "services/Localization.h"
#include "shop/BuyGemShopButton.h"

namespace bv
{

void GemsShopSection::InitSection()
{
    if (Text* noAds = m_noAdsText.Get())
        noAds->SetText("+ " + Localization::Get("tab_shop_noAds"));
    // Copied at the first call; later calls fill the tiles from the same packs.
    if (!m_gemPacks)
        m_gemPacks = Balance::Instance().GemsPacksDictionary;
    // Stops at the shorter list, so two wired buttons with six keys fill only Pack1 and Pack2.
    for (size_t i = 0; i < m_buyGemButtons.size() && i < m_keys.size(); ++i)
    {
        BuyGemShopButton* button = m_buyGemButtons[i].Get();
        if (!button)
            continue;
        const GemsPack* pack = m_gemPacks->Find(m_keys[i]);
        // A configuration without this pack: nothing to sell in its place.
        button->gameObject().SetActive(pack != nullptr);
        if (pack)
            button->InitData(*pack, m_keys[i]);
        else
            Log::Info("Shop: no gems pack {} in the configuration", m_keys[i]);
    }
}

void GemsShopSection::UpdateSectionNoAds(bool isPayer)
{
    if (Text* noAds = m_noAdsText.Get())
        noAds->gameObject().SetActive(!isPayer);
}

} // namespace bv
