#pragma once
// What the automation asks the game about: the game-specific members of its "state"
// answer and the position of a board cell. Game code fills the members it can answer; an
// empty member reads as null.
//
// Members are called only between frames, on the main loop, in whatever scene is active.
// They must therefore look their objects up on each call (through a static instance or a
// Ref) and answer none when the scene has no such thing, never keep raw pointers.
#include "engine/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

/// Template names of the figures in the game's slots; none for an empty slot.
struct AutomationSlots
{
    std::optional<std::string> current;
    std::optional<std::string> next;
    std::optional<std::string> hold;
    std::optional<std::string> drag; // the figure being dragged, if any
};

/// The server clock as the game's timers read it.
struct AutomationClock
{
    int64_t time = 0; // whole seconds since 1970; 0 while unsynchronised
    bool synchronised = false;
};

struct AutomationProbe
{
    /// Rows of the board, top row first: '.' empty, '#' full, '*' traced, 'G' gold (a game
    /// may add its own letters: Dravik's placed blocks are lower-case colour letters).
    std::function<std::optional<std::vector<std::string>>()> board;
    std::function<std::optional<AutomationSlots>()> slots;
    std::function<std::optional<int64_t>()> score;
    std::function<std::optional<int64_t>()> combo;
    /// Lines removed in the running game.
    std::function<std::optional<int64_t>()> lines;
    /// Cells are still moving (falling, sliding in).
    std::function<std::optional<bool>()> moving;
    /// Seconds left on the game's timer.
    std::function<std::optional<double>()> timer;
    /// Open dialogs by class name, bottom of the stack first.
    std::function<std::optional<std::vector<std::string>>()> dialogs;
    /// The current menu tab.
    std::function<std::optional<int>()> tab;
    /// Whether the backdrop that dims the scene behind the top dialog is shown; none when
    /// the scene has no backdrop.
    std::function<std::optional<bool>()> shade;
    /// Board cells the hint marks now; none while it marks none.
    std::function<std::optional<std::vector<Vec2Int>>()> hintCells;
    /// The server clock; none until the game has made it.
    std::function<std::optional<AutomationClock>()> clock;
    /// The last few sounds played, by sound key, newest last.
    std::function<std::optional<std::vector<std::string>>()> sounds;
    /// Sounds played and vibrations felt in the run.
    std::function<std::optional<int64_t>()> soundsPlayed;
    std::function<std::optional<int64_t>()> vibrations;
    /// Makes the move of the current figure on the first place where it fits, as a finished
    /// gesture would (no finger, no dragging); the board cells it covered, or none when the
    /// game takes no move now (paused, cells moving, no figure, no place).
    std::function<std::optional<std::vector<Vec2Int>>()> place;
    /// World position of the centre of board cell [x, y]; none when the board has no such
    /// cell (or there is no board).
    std::function<std::optional<Vec2>(Vec2Int cell)> cellToWorld;
    /// More members of "state", by name, for scenes that add their own.
    std::map<std::string, std::function<nlohmann::ordered_json()>> extra;

    /// The probe of the run.
    [[nodiscard]] static AutomationProbe& Get()
    {
        static AutomationProbe s_probe;
        return s_probe;
    }
    /// Empties every member.
    void Clear() { *this = AutomationProbe{}; }
};

} // namespace bv
