#pragma once
// The shop tab (the menu's first) and the owner of the menu's spending. For now the tab shows
// its frame with a line saying the shop is coming; buying a game from its card already goes
// through here. A short balance changes nothing and offers the way to the shop.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/TabAbstract.h"

#include <string>

namespace bv
{

struct Game;

class TabShop : public Behaviour<TabShop, TabAbstract>
{
public:
    static inline Ref<TabShop> instance;

    /// The sections' names, as the spending operations hand them to the go-to-shop dialog.
    static constexpr const char* kGemsSection = "Gems";
    static constexpr const char* kGoldSection = "Gold";

    void Awake() override;
    void OnDestroy() override;
    void Init() override;

    /// Takes `price` gold, adds the game and its bonus task; with less gold, offers the shop.
    /// A game the profile already owns is not sold again.
    static void BuyGame(const Game& game, int price, bool isAssistant);
    /// Opens the go-to-shop dialog and changes nothing else.
    static void GoToShop(const std::string& shopSection, const std::string& source);
};

} // namespace bv
