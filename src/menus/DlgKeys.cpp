#include "menus/DlgKeys.h"

#include "engine/ui/Widgets.h"
#include "services/Localization.h"

namespace bv
{

void DlgKeys::OpenDlg()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_keys_title"));
    if (Text* text = m_message.Get())
    {
        std::string lines;
        for (const char* key : kLineKeys)
        {
            // A bullet a key: wrapped lines would run into the next key otherwise.
            if (!lines.empty())
                lines += '\n';
            lines += "\u2022 " + Localization::Get(key);
        }
        text->SetText(lines);
    }
    DlgAbstract::OpenDlg();
}

} // namespace bv
