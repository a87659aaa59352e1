/*
 * Shows a feature with its current gold price, and keeps a copy to send with the event when the
 * button is pressed.
 */
#include "menus/AssistantUI_buyFeature.h"

#include "foundation/EventManager.h"
#include "menus/AssistantUI.h"

#include <string>

namespace bv
{

void AssistantUI_buyFeature::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    // std::get throws on any other type, so the advice must hold a Feature.
    m_feature = std::get<Feature>(data);
    ui.SetPicture(m_feature->GetIconResource());
    ui.SetDescription(m_feature->GetGeneratedNameTranslate());
    ui.ShowPrice(std::to_string(m_feature->CurrentPrice()), ui.m_coinIcon);
}

void AssistantUI_buyFeature::OnBtnUseDown()
{
    if (m_feature)
        EventManager::OpenDlgFeatureDescriptionBtnClick.SafeInvoke(*m_feature, true);
}

} // namespace bv
