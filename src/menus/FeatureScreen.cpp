/*
 * Pairs a scene's button slots with one game's features and keeps the buttons and the panel in
 * step with what the player chooses and buys. The first OpenDlg fills the slots and hands each
 * button a callback into SetActiveFeature; later ones only refresh. Between OnEnable and OnDisable
 * a purchase for this game also leads to a refresh.
 */
#include "menus/FeatureScreen.h"

#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/DlgHelp.h"
#include "menus/FeatureTreeBtn.h"
#include "menus/FeatureUIDescription.h"
#include "progression/Balance.h"
#include "services/Localization.h"

namespace bv
{

void FeatureScreen::OpenDlg(const Game& game)
{
    DlgAbstract::OpenDlg();
    if (!m_isInited)
        InitTree(game);
    else
        RefreshTree();
    // Each opening starts again from the first slot, so an earlier choice is not kept. This
    // follows the filling because the panel needs the button's feature.
    if (!m_features.empty())
        if (FeatureTreeBtn* first = m_features.front().m_featureTreeBtn.Get())
            SetActiveFeature(*first);
}

void FeatureScreen::InitTree(const Game& game)
{
    m_game = game;
    if (Text* title = m_title.Get())
        title->SetText(Localization::GetWithFormat("dlg_features_title", TranslatedGameName(game)));
    const FeatureDictionary* features = Balance::Instance().GetFeaturesDictionaryFor(m_gameName);
    // The buttons keep the callback, so it holds a Ref and does nothing once the screen no longer
    // resolves.
    const Ref<FeatureScreen> self = RefAs<FeatureScreen>();
    const auto setActive = [self](FeatureTreeBtn& button)
    {
        if (FeatureScreen* screen = self.Get())
            screen->SetActiveFeature(button);
    };
    for (const FeatureHolder& holder : m_features)
    {
        FeatureTreeBtn* button = holder.m_featureTreeBtn.Get();
        if (!button)
            continue;
        const Feature* found = nullptr;
        // Matches by the feature's own id, not the dictionary key. No match, or no dictionary,
        // leaves null and the button becomes an empty slot.
        if (features)
            for (const auto& [key, feature] : *features)
                if (feature.id == holder.m_featureID)
                {
                    found = &feature;
                    break;
                }
        button->InitFeature(found, setActive);
    }
    m_isInited = true;
}

void FeatureScreen::RefreshTree()
{
    for (const FeatureHolder& holder : m_features)
        if (FeatureTreeBtn* button = holder.m_featureTreeBtn.Get(); button && button->GetFeature())
            button->Refresh();
}

void FeatureScreen::SetActiveFeature(FeatureTreeBtn& button)
{
    for (const FeatureHolder& holder : m_features)
        if (FeatureTreeBtn* each = holder.m_featureTreeBtn.Get())
            each->SetActiveHighLight(each == &button);
    if (FeatureUIDescription* panel = m_featureDescription.Get())
        panel->SetDescription(button.GetFeature() ? &*button.GetFeature() : nullptr);
}

void FeatureScreen::OnEnable()
{
    EventManager::FeatureHasBeenBoughtEvent.Subscribe(this, &FeatureScreen::OnFeatureBought);
}

void FeatureScreen::OnDisable()
{
    EventManager::FeatureHasBeenBoughtEvent.Unsubscribe(this, &FeatureScreen::OnFeatureBought);
}

void FeatureScreen::OnFeatureBought(const Feature& feature)
{
    if (feature.gameID != static_cast<int>(m_gameName))
        return;
    RefreshTree();
    // The panel moves to the bought feature even if another button is highlighted; the highlight
    // stays where it was.
    if (FeatureUIDescription* panel = m_featureDescription.Get())
        panel->SetDescription(&feature);
}

} // namespace bv
