/*
 * Shows one feature slot and turns a press into two steps: the callback from InitFeature chooses
 * this button, then an event asks for the description dialog. The button works from its own copy
 * of the feature, and Refresh draws from that copy, so InitFeature has to set it before calling
 * Refresh.
 */
#include "menus/FeatureTreeBtn.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/FeatureRules.h"
#include "services/ResourcesLoader.h"

#include <utility>

namespace bv
{

std::string FeatureTreeBtn::LevelLabel(const Feature& feature)
{
    // With three values and current level 1 the label is "1 / 3"; null or empty values put 1 after
    // the slash.
    const size_t levels = feature.values && !feature.values->empty() ? feature.values->size() : 1;
    return std::to_string(feature.CurrentLevel()) + " / " + std::to_string(levels);
}

void FeatureTreeBtn::InitFeature(const Feature* feature, SetActiveFeature setActiveFeature)
{
    if (feature)
        m_feature = *feature;
    else
        m_feature.reset();
    m_setActiveFeature = std::move(setActiveFeature);
    // Once: the screen fills its tree again at every entry of the menu, and a second listener
    // would open the description twice.
    if (!m_clickAdded)
    {
        if (Button* button = m_showDescriptionBtn.Get())
        {
            // The listener only reaches OnClick, which reads the present callback and feature, so
            // a refill changes what a press does without a new listener.
            button->AddListener(
                [self = RefAs<FeatureTreeBtn>()]
                {
                    if (FeatureTreeBtn* shown = self.Get())
                        shown->OnClick();
                });
            // Set only when the button was found; otherwise the next InitFeature tries again.
            m_clickAdded = true;
        }
    }
    Refresh();
}

void FeatureTreeBtn::OnClick()
{
    if (m_setActiveFeature)
        m_setActiveFeature(*this);
    // An empty slot has nothing to describe.
    if (m_feature)
        EventManager::OpenDlgFeatureDescriptionBtnClick.SafeInvoke(*m_feature, false);
}

void FeatureTreeBtn::Refresh()
{
    Text* level = m_featureLevelText.Get();
    Text* ids = m_idsText.Get();
    // An empty slot ends here, before the rules below would be asked about a feature that does not
    // exist.
    if (!m_feature)
    {
        if (level)
            level->gameObject().SetActive(false);
        if (ids)
            ids->gameObject().SetActive(false);
        if (Image* icon = m_gameIcon.Get())
            icon->gameObject().SetActive(false);
        if (Image* board = m_board.Get())
            board->sprite = ResourcesLoader::GetFeatureBoardSprite(false);
        return;
    }
    const bool available = FeatureRules::IsAvailabe(*m_feature);
    if (level)
    {
        level->SetText(LevelLabel(*m_feature));
        level->gameObject().SetActive(available);
    }
    if (Image* icon = m_gameIcon.Get())
    {
        icon->sprite = m_feature->GetIconResource();
        icon->gameObject().SetActive(true);
    }
    if (Image* board = m_board.Get())
        board->sprite = ResourcesLoader::GetFeatureBoardSprite(available);
    if (ids)
        ids->SetText("");
}

void FeatureTreeBtn::SetActiveHighLight(bool state)
{
    if (GameObject* light = m_hightLight.Get())
        light->SetActive(state);
}

} // namespace bv
