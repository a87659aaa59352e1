#pragma once
// How a game is played: its name in the title and its help text.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

namespace bv
{

class Text;
struct Game;

class DlgHelp : public Behaviour<DlgHelp, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_message;

    /// From a game card's help button.
    void OpenDlg(const Game& game);
};

/// A game's name in the player's language (its nameKey, else its name).
[[nodiscard]] std::string TranslatedGameName(const Game& game);

} // namespace bv
