#pragma once
// The base of the main menu's tabs (0 shop, 1 games, 2 tasks, 3 profile): the menu's entry
// initialises each tab present on the scene once it has opened the first one.
#include "engine/Component.h"

namespace bv
{

class TabAbstract : public Behaviour<TabAbstract>
{
public:
    /// Fills the tab from the profile and the configuration.
    virtual void Init() = 0;
};

} // namespace bv
