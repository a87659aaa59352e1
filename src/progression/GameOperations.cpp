/*
 * Answers shop and menu questions about a game by joining its configuration with the balance
 * tables and the player's profile.
 */
#include "progression/GameOperations.h"

#include "progression/Balance.h"
#include "progression/TaskGenerator.h"
#include "progression/User.h"

namespace bv
{

std::optional<Task> GetBonusTask(const Game& game)
{
    std::vector<Task>& bonusTasks =
        Balance::Instance().GetTasksListFor(BalanceRecords::kBonusTasks);
    for (Task& task : bonusTasks)
    {
        if (task.id == game.taskId)
            return TaskGenerator::GenerateValues(task);
    }
    return std::nullopt;
}

std::vector<Achievement>& GetAchievements(const Game& game)
{
    return Balance::Instance().GetAchievementsFor(Game::MemberNameOf(game.id));
}

bool IsAvaliableInShop(const Game& game)
{
    const User& user = User::Instance();
    // Reaching lvlReq exactly is enough: a game with lvlReq 5 is offered at level 5, until the
    // player owns it.
    return user.CurrentLevel().levelValue >= game.lvlReq && !user.HasGame(game.id);
}

Record GetGameRecord(const Game& game)
{
    return Record(game.id);
}

int GetNextGamePrice()
{
    // Prices go by position in the collection: with two games owned, the price of position 3 is
    // returned.
    const int owned = static_cast<int>(User::ActiveGames().size());
    return Balance::Instance().GetGamePricesFor(owned + 1).price;
}

} // namespace bv
