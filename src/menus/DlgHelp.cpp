#include "menus/DlgHelp.h"

#include "engine/ui/Widgets.h"
#include "progression/Game.h"
#include "services/Localization.h"

namespace bv
{

std::string TranslatedGameName(const Game& game)
{
    if (game.nameKey.empty())
        return game.name;
    const std::string name = Localization::Get(game.nameKey);
    // Until the tables know the key, the game's own name reads better than its key.
    return name == game.nameKey ? game.name : name;
}

void DlgHelp::OpenDlg(const Game& game)
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::GetWithFormat("dlg_help_title", TranslatedGameName(game)));
    if (Text* text = m_message.Get())
        text->SetText(Localization::Get(game.helpKey));
    DlgAbstract::OpenDlg();
}

} // namespace bv
