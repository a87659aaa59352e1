/*
 * Adds a gem price and a purchase event to the shared pack card.
 */
#include "menus/AssistantUI_buyTaskPack.h"

#include "foundation/EventManager.h"
#include "menus/AssistantUI.h"

#include <fmt/format.h>

namespace bv
{

void AssistantUI_buyTaskPack::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    // Must come first: it fills m_pack, which the price line dereferences.
    ShowPack(ui, data);
    ui.ShowPrice(fmt::format("{}", m_pack->price), ui.m_gemIcon);
}

void AssistantUI_buyTaskPack::OnBtnUseDown()
{
    if (m_pack)
        EventManager::OpenDlgBuyTaskPackBtnClick.SafeInvoke(*m_pack, true);
}

} // namespace bv
