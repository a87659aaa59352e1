/*
 * Writes localized texts into whichever labels are set; m_titleKey must be filled before Init
 * runs.
 */
#include "menus/TabComingSoon.h"

#include "engine/ui/Widgets.h"
#include "services/Localization.h"

namespace bv
{

void TabComingSoon::Init()
{
    if (Text* title = m_title.Get())
        title->SetText(Localization::Get(m_titleKey));
    if (Text* line = m_comingLine.Get())
        line->SetText(Localization::Get("tab_coming"));
}

} // namespace bv
