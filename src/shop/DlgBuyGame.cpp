/*
 * Shows a game with its price, then passes the confirmed choice to TabShop::BuyGame. OpenDlg
 * stores what is on offer, and OnBuyBtnDown uses it up, so each opening leads to one purchase
 * attempt at most.
 */
#include "shop/DlgBuyGame.h"

#include "engine/ui/Widgets.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"
#include "shop/ShopColors.h"
#include "shop/TabShop.h"

#include <fmt/format.h>

namespace bv
{

void DlgBuyGame::OpenDlg(const Game& game, int price, bool isAssistant)
{
    m_game = game;
    m_price = price;
    m_isAssistant = isAssistant;
    if (Text* name = m_nameText.Get())
        name->SetText(Localization::Get(game.nameKey));
    if (Text* description = m_descriptionText.Get())
        description->SetText(Localization::Get(game.shopDescriptionKey));
    if (Text* label = m_priceText.Get())
    {
        label->SetText(fmt::format("{}", price));
        // Matches the check in TabShop::BuyGame: 500 gold against a price of 500 is enough, 499 is
        // not.
        label->color = User::Gold() < price ? kUnavaliableColor : kAvaliableColor;
    }
    if (Image* icon = m_icon.Get())
        icon->sprite = ResourcesLoader::GetBlueGameIconSprite(game.id);
    DlgAbstract::OpenDlg();
}

void DlgBuyGame::OnBuyBtnDown()
{
    // Taken at the first press: a second press before the dialog is gone buys nothing.
    if (!IsOpened() || !m_game)
        return;
    const Game game = *m_game;
    m_game.reset();
    // Closed before buying, because BuyGame may open the go-to-shop dialog when gold is short.
    CloseDlg();
    TabShop::BuyGame(game, m_price, m_isAssistant);
}

} // namespace bv
