/*
 * Fills the gold tiles from the balance configuration and keeps their price colours in step with
 * the player's gems. InitSection gives each button its pack and subscribes to gem changes; each
 * change then runs Refresh over the buttons, until OnDisable ends the subscription.
 */
#include "shop/GoldShopSection.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "progression/Balance.h"
#include "shop/BuyGoldShopButton.h"

namespace bv
{

void GoldShopSection::InitSection()
{
    // The packs are copied once, so GoldPacks and the tiles keep the same data if InitSection runs
    // again.
    if (!m_goldPacks)
        m_goldPacks = Balance::Instance().GoldPacksDictionary;
    for (size_t i = 0; i < m_buyGoldButtons.size() && i < m_keys.size(); ++i)
    {
        BuyGoldShopButton* button = m_buyGoldButtons[i].Get();
        if (!button)
            continue;
        const GoldPack* pack = m_goldPacks->Find(m_keys[i]);
        button->gameObject().SetActive(pack != nullptr);
        if (pack)
            button->InitData(*pack);
        else
            Log::Info("Shop: no gold pack {} in the configuration", m_keys[i]);
    }
    // The flag stops a repeated InitSection from subscribing twice, which would refresh every
    // button twice per change.
    if (!m_listening)
    {
        EventManager::GemsHadBeenChangedOnEvent.Subscribe(this, &GoldShopSection::OnGemsChanged);
        m_listening = true;
    }
}

void GoldShopSection::OnDisable()
{
    if (!m_listening)
        return;
    EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(this, &GoldShopSection::OnGemsChanged);
    m_listening = false;
}

// The size of the change does not matter, as the buttons are refreshed without it.
void GoldShopSection::OnGemsChanged(int /*delta*/)
{
    Refresh();
}

void GoldShopSection::Refresh()
{
    for (const Ref<BuyGoldShopButton>& button : m_buyGoldButtons)
        if (BuyGoldShopButton* shown = button.Get())
            shown->RefreshData();
}

const OrderedDictionary<GoldPack>& GoldShopSection::GoldPacks() const
{
    // A static empty dictionary gives the returned reference something lasting to point to before
    // the packs are loaded.
    static const OrderedDictionary<GoldPack> kNone;
    return m_goldPacks ? *m_goldPacks : kNone;
}

} // namespace bv
