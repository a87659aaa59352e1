/*
 * Counts the catalogue games within the player's level that are not yet owned and passes the
 * number to the badge. Enabling copies the catalogue, subscribes to both events and then counts.
 * The events merely recount over that copy, so a catalogue changed later is picked up at the next
 * enable.
 */
#include "menus/AvailableGamesInShopCount.h"

#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "progression/Balance.h"
#include "progression/User.h"

namespace bv
{

void AvailableGamesInShopCount::OnEnable()
{
    InitItems();
    EventManager::LevelUpEvent.Subscribe(this, &AvailableGamesInShopCount::OnLevelUp);
    EventManager::GameHasBeenAddedEvent.Subscribe(this, &AvailableGamesInShopCount::OnGameAdded);
    SetLabelCount();
}

void AvailableGamesInShopCount::Start()
{
    SetLabelCount();
}

void AvailableGamesInShopCount::OnDisable()
{
    EventManager::LevelUpEvent.Unsubscribe(this, &AvailableGamesInShopCount::OnLevelUp);
    EventManager::GameHasBeenAddedEvent.Unsubscribe(this, &AvailableGamesInShopCount::OnGameAdded);
}

void AvailableGamesInShopCount::InitItems()
{
    // Runs at every enable, so without the clear each game would be counted once more per enable.
    m_gameList.clear();
    for (const auto& [key, game] : Balance::Instance().GamesDictionary)
        m_gameList.push_back(game);
}

int AvailableGamesInShopCount::HowManyGamesAvailable() const
{
    const User& user = User::Instance();
    const int level = user.CurrentLevel().levelValue;
    int count = 0;
    // At level 5 an unowned game with lvlReq 5 counts and one with lvlReq 6 does not.
    for (const Game& game : m_gameList)
        count += game.lvlReq <= level && !user.HasGame(game.id) ? 1 : 0;
    return count;
}

void AvailableGamesInShopCount::SetLabelCount()
{
    ShowCount(HowManyGamesAvailable());
}

void AvailableGamesInShopCount::OnLevelUp(const Level& /*level*/)
{
    SetLabelCount();
}

void AvailableGamesInShopCount::OnGameAdded(const Game& /*game*/)
{
    SetLabelCount();
}

} // namespace bv
