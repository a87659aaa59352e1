#pragma once
// Asks before a game is bought: its icon, name, shop description and price (red when the
// gold does not reach it). The buy button closes the dialog first, then buys through the shop.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Game.h"

#include <optional>

namespace bv
{

class Image;
class Text;

class DlgBuyGame : public Behaviour<DlgBuyGame, DlgAbstract>
{
public:
    Ref<Text> m_nameText;
    Ref<Text> m_descriptionText;
    Ref<Text> m_priceText;
    Ref<Image> m_icon;

    void OpenDlg(const Game& game, int price, bool isAssistant);
    void OnBuyBtnDown();

    [[nodiscard]] const std::optional<Game>& ShownGame() const { return m_game; }
    [[nodiscard]] int Price() const { return m_price; }

private:
    std::optional<Game> m_game;
    int m_price = 0;
    bool m_isAssistant = false;
};

} // namespace bv
