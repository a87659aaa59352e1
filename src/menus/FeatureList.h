#pragma once
// The features screen of each game, as the menu scene holds them.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace bv
{

class FeatureScreen;

class FeatureList : public Behaviour<FeatureList>
{
public:
    std::vector<Ref<FeatureScreen>> m_featureControllers;

    /// The screen of the game with this id, or null.
    [[nodiscard]] FeatureScreen* GetFeatureScreen(int gameID) const;
    /// Hides every screen (the menu starts with none shown).
    void DisableAllScreens();
};

} // namespace bv
