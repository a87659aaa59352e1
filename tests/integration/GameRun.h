#pragma once
// One headless run of the game as a player's device would have it: the engine on a data
// folder (or an in-memory store), the shipped configuration read afresh, the profile read
// from the store, the Korvid scene registered and uploads going nowhere. And the steps a
// player takes from the task list into a game.
#include "bots/KorvidBot.h"
#include "foundation/Event.h"
#include "progression/Task.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace bv::test
{

class GameRun
{
public:
    /// Starts the engine on `dataDir` (empty: an in-memory store) in an empty scene and reads
    /// the profile. False when the engine did not start.
    [[nodiscard]] static bool Start(const std::filesystem::path& dataDir, uint64_t seed);
    /// Ends the run as quitting the game would; the store keeps what was written.
    static void Stop();
};

/// A Korvid "remove rows" task made from the configuration's template: `rows` to remove,
/// `gold` and `xp` paid on completion, `timer` seconds to do it in (0: no limit).
[[nodiscard]] Task MakeKorvidRowsTask(int rows, int gold, int xp, int timer);

/// What the task buttons do, then the bot: the task goes into the task carrier, the scene
/// whose build index is the task's game id loads, and the bot plays the game to its end.
[[nodiscard]] KorvidAutoplayReport PlayTask(const Task& task);

/// The text the named UI object shows; none when there is no such active object.
[[nodiscard]] std::optional<std::string> ShownText(const std::string& objectName);

/// The stored active-task list as the profile wrote it.
[[nodiscard]] std::vector<Task> StoredTasks();
[[nodiscard]] bool HasTask(const std::vector<Task>& tasks, const Task& task);

/// Keeps a copy of the arguments of every raise while it lives.
template <class... Args> class Raises
{
public:
    explicit Raises(Event<Args...>& event) : m_event(event)
    {
        m_token = event.Subscribe([this](Args... args) { calls.emplace_back(args...); });
    }
    ~Raises() { m_event.Unsubscribe(m_token); }
    Raises(const Raises&) = delete;
    Raises& operator=(const Raises&) = delete;

    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    Event<Args...>& m_event;
    EventToken m_token;
};

} // namespace bv::test
