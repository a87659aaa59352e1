#pragma once
// The badge of the games the player could buy now: those the level allows that the player
// does not own. Follows level-ups and every game added.
#include "engine/Component.h"

#include "menus/ShopBadgeCount.h"
#include "progression/Game.h"

#include <vector>

namespace bv
{

struct Level;

class AvailableGamesInShopCount : public Behaviour<AvailableGamesInShopCount>, public ShopBadgeCount
{
public:
    /// Every game of the catalogue, taken afresh each time the badge is enabled.
    std::vector<Game> m_gameList;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetLabelCount();
    void InitItems();
    [[nodiscard]] int HowManyGamesAvailable() const;

private:
    void OnLevelUp(const Level& level);
    void OnGameAdded(const Game& game);
};

} // namespace bv
