/*
 * Finds a game's feature screen by ID and hides all screens, skipping references that are empty.
 */
#include "menus/FeatureList.h"

#include "engine/GameObject.h"
#include "menus/FeatureScreen.h"

namespace bv
{

// The first screen whose GetGameName, taken as a number, equals gameID wins; callers must handle
// null.
FeatureScreen* FeatureList::GetFeatureScreen(int gameID) const
{
    for (const Ref<FeatureScreen>& screen : m_featureControllers)
        if (FeatureScreen* shown = screen.Get();
            shown && static_cast<int>(shown->GetGameName()) == gameID)
            return shown;
    return nullptr;
}

void FeatureList::DisableAllScreens()
{
    for (const Ref<FeatureScreen>& screen : m_featureControllers)
        if (FeatureScreen* shown = screen.Get())
            shown->gameObject().SetActive(false);
}

} // namespace bv
