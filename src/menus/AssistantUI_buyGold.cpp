/*
 * Shows a gold pack with its gem price and passes pack and picture on when pressed.
 */
#include "menus/AssistantUI_buyGold.h"

#include "engine/Resources.h"
#include "foundation/EventManager.h"
#include "menus/AssistantUI.h"

#include <fmt/format.h>

namespace bv
{

void AssistantUI_buyGold::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    m_goldPack = std::get<GoldPack>(data);
    // Kept as a member so that the press hands over the same picture the card shows.
    m_goldSprite = Resources::LoadSprite("shop/shop_gold_Gold2");
    ui.SetPicture(m_goldSprite);
    ui.SetDescription(m_goldPack->GetNameTranslate());
    ui.ShowPrice(fmt::format("{}", m_goldPack->price), ui.m_gemIcon);
}

void AssistantUI_buyGold::OnBtnUseDown()
{
    if (m_goldPack)
        EventManager::OpenDlgBuyGoldBtnDown.SafeInvoke(*m_goldPack, m_goldSprite, true);
}

} // namespace bv
