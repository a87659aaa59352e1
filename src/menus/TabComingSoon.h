#pragma once
// A tab whose content is still to come: its page shows the tab's title and a line saying so,
// in the player's language.
#include "engine/Ref.h"
#include "menus/TabAbstract.h"

#include <string>

namespace bv
{

class Text;

class TabComingSoon : public Behaviour<TabComingSoon, TabAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_comingLine;
    std::string m_titleKey;

    void Init() override;
};

} // namespace bv
