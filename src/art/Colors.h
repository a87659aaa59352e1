#pragma once
// The game's colours: the interface colours every screen shares, the block palette, the
// colours games and task packs are known by, and the mixing that shading does with them.
#include "engine/Math.h"

#include <span>
#include <string_view>

namespace bv::art
{

inline constexpr Color kBackground = Color::Rgb(24, 28, 42);
inline constexpr Color kBoardBackground = Color::Rgb(16, 19, 30);
inline constexpr Color kPanelColor = Color::Rgb(44, 50, 72);
inline constexpr Color kPanelBorder = Color::Rgb(86, 96, 134);
inline constexpr Color kAccent = Color::Rgb(72, 160, 255);   // primary buttons
inline constexpr Color kPositive = Color::Rgb(76, 196, 112); // confirm, play
inline constexpr Color kNegative = Color::Rgb(232, 84, 84);  // close, cancel
inline constexpr Color kText = Color::Rgb(240, 242, 250);
inline constexpr Color kTextDim = Color::Rgb(150, 158, 186);
inline constexpr Color kGold = Color::Rgb(255, 196, 48);
inline constexpr Color kGem = Color::Rgb(96, 220, 255);

/// Block colours, clearly told apart from each other and from the empty cells.
[[nodiscard]] std::span<const Color> Palette();
/// Palette()[index], wrapping around for any index (negative too).
[[nodiscard]] Color PaletteColor(int index);

// Game ids are the GameName values: 1 Korvid, 2 Zibba, 3 Dravik, 4 Lantoro, 5 Ostrel,
// 6 Murrel.
/// The colour a game is known by in the menus; grey for an id that names no game.
[[nodiscard]] Color GameColor(int gameId);
/// The colour of a task pack, from the metal or level its name speaks of.
[[nodiscard]] Color PackColor(std::string_view packName);

/// `a` moved towards `b` by `t` (0 to 1), alpha too.
[[nodiscard]] Color Mix(Color a, Color b, float t);
/// `c` moved towards white by `amount` (0 to 1), alpha kept.
[[nodiscard]] Color Lighter(Color c, float amount);
/// `c` moved towards black by `amount` (0 to 1), alpha kept.
[[nodiscard]] Color Darker(Color c, float amount);
/// `c` as a dull grey of its brightness: a thing that cannot be had yet.
[[nodiscard]] Color Greyed(Color c);

} // namespace bv::art
