#pragma once
// What the menus and the shop ask of a game of the catalogue beyond its configuration: its
// bonus task, its achievements, whether the shop offers it, its record, and the price of the
// next game the player acquires.
#include "progression/Achievement.h"
#include "progression/Game.h"
#include "progression/Record.h"
#include "progression/Task.h"

#include <optional>
#include <vector>

namespace bv
{

/// The first task of "GameTask" whose id is the game's taskId, with its values drawn on the
/// configuration's record; none when "GameTask" has no such task.
[[nodiscard]] std::optional<Task> GetBonusTask(const Game& game);
/// The game's "Achievements" list (by the member name of its id).
[[nodiscard]] std::vector<Achievement>& GetAchievements(const Game& game);
/// The player's level reaches lvlReq and the player does not own the game.
[[nodiscard]] bool IsAvaliableInShop(const Game& game);
/// The player's record of this game.
[[nodiscard]] Record GetGameRecord(const Game& game);
/// Gold the next game costs, whichever game it is: the price of "Game_" + (owned games + 1).
[[nodiscard]] int GetNextGamePrice();

} // namespace bv
