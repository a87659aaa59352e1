#pragma once
// The six games. The value is the game's id and the build index of its scene; the member
// name is the game's key in the configuration.
#include <optional>
#include <string_view>

namespace bv
{

enum class GameName
{
    Korvid = 1,
    Zibba = 2,
    Dravik = 3,
    Lantoro = 4,
    Ostrel = 5,
    Murrel = 6,
};

/// "Korvid" ... "Murrel".
[[nodiscard]] constexpr std::string_view ToString(GameName game)
{
    switch (game)
    {
    case GameName::Korvid:
        return "Korvid";
    case GameName::Zibba:
        return "Zibba";
    case GameName::Dravik:
        return "Dravik";
    case GameName::Lantoro:
        return "Lantoro";
    case GameName::Ostrel:
        return "Ostrel";
    case GameName::Murrel:
        return "Murrel";
    }
    return {};
}

[[nodiscard]] constexpr std::optional<GameName> GameNameFromString(std::string_view name)
{
    for (int id = 1; id <= 6; ++id)
        if (ToString(static_cast<GameName>(id)) == name)
            return static_cast<GameName>(id);
    return std::nullopt;
}

/// A game started for a task runs in Task mode.
enum class PlayMode
{
    Free = 0,
    Task = 1,
};

} // namespace bv
