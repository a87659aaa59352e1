#pragma once
// The game's pictures, drawn by code at start-up: blocks, board cells, hexagons, panels,
// buttons and simple shapes. Each picture is made once and shared: asking again with the
// same arguments gives the same sprite back. Call from the main thread only.
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace bv::art
{

/// Side of a square block picture in pixels; block and cell sprites are 1 world unit.
inline constexpr int kBlockPixels = 96;
inline constexpr float kPixelsPerUnit = 96.0f;

/// Flat: flat top and bottom edges, so cells stack straight up in columns and neighbouring
/// columns interlock (about 0.866 units apart, odd ones half a cell lower). Pointy: the
/// same turned by 90 degrees, cells stack in rows.
enum class HexOrientation
{
    Flat,
    Pointy,
};

// The interface colours every screen shares.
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
/// `c` moved towards white by `amount` (0 to 1), alpha kept.
[[nodiscard]] Color Lighter(Color c, float amount);

// Square board pieces, kBlockPixels wide, 1 world unit.
/// A bevelled block: lighter top-left edge, darker bottom-right edge, a soft gradient.
[[nodiscard]] std::shared_ptr<Sprite> Block(Color base);
/// An empty board cell: dark, rounded, with a faint border so the grid shows.
[[nodiscard]] std::shared_ptr<Sprite> EmptyCell();
/// The drop preview of a block: a translucent fill inside a clear outline.
[[nodiscard]] std::shared_ptr<Sprite> Ghost(Color color);

// Hexagonal board pieces: 1 world unit between opposite flat edges.
[[nodiscard]] std::shared_ptr<Sprite> Hexagon(Color base,
                                              HexOrientation orientation = HexOrientation::Flat);
[[nodiscard]] std::shared_ptr<Sprite>
HexagonEmptyCell(HexOrientation orientation = HexOrientation::Flat);
[[nodiscard]] std::shared_ptr<Sprite>
HexagonGhost(Color color, HexOrientation orientation = HexOrientation::Flat);

// Shapes, sizes in pixels (kPixelsPerUnit pixels to a world unit).
[[nodiscard]] std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius, Color color);
/// Only the rim of a rounded rectangle, `thickness` pixels wide.
[[nodiscard]] std::shared_ptr<Sprite> RoundedOutline(int width, int height, int radius,
                                                     int thickness, Color color);
[[nodiscard]] std::shared_ptr<Sprite> Circle(int diameter, Color color);

// Interface backgrounds. They carry a nine-slice border (Sprite::border), so a UI Image
// stretches them to any size with round corners intact.
/// A dialog or card background: rounded, a faint lighter rim, a gentle top-down gradient.
[[nodiscard]] std::shared_ptr<Sprite> Panel();
/// A button face in `base`: rounded, a lighter top half and a darker lip at the bottom.
/// White by default, so Image::color can tint it.
[[nodiscard]] std::shared_ptr<Sprite> ButtonBackground(Color base = Color::White());

// Icons, kIconPixels square. Coin, Gem and Star come in their own colours; the others are
// white, for Image::color to tint.
inline constexpr int kIconPixels = 128;
enum class Icon
{
    Coin,
    Gem,
    Star,
    Lock,
    Clock,
    Close,
    Check,
    Play,
    Pause,
    Gear,
    Back,
    Plus,
    Undo,
    Skip,
    Person,
    Grid,
    List,
    Home,
    Sound,
    Mute,
    Info,
};
[[nodiscard]] std::shared_ptr<Sprite> IconSprite(Icon icon);

// Games and packs. Game ids are the GameName values: 1 Korvid, 2 Zibba, 3 Dravik,
// 4 Lantoro, 5 Ostrel, 6 Murrel.
/// The colour a game is known by in the menus; grey for an id that names no game.
[[nodiscard]] Color GameColor(int gameId);
/// The colour of a task pack, from the metal or level its name speaks of.
[[nodiscard]] Color PackColor(std::string_view packName);

enum class IconLook
{
    Normal,
    Blue,        // the same picture on the blue of a selected card
    Unavailable, // greyed: a game not owned yet
};
/// A game's picture, kGameIconPixels square: a small board showing how the game plays.
/// An id that names no game gives the "unknown" picture (a locked grey board).
inline constexpr int kGameIconPixels = 256;
[[nodiscard]] std::shared_ptr<Sprite> GameIcon(int gameId, IconLook look = IconLook::Normal);

/// Registers with Resources every picture the menus find by path: "gameIcons/gameIcon_" +
/// game name (also "_blue" and "_unavailable") and "gameIcons/gameIcon_unknown"; per game id
/// "tasks/task_back_", "tasks/btn_close_" and "shop/shop_bg_"; per pack name
/// "tasks/timerTask_back_", "tasks/btn_skip_" and "tasks/clockIcon_". Call after the engine
/// started (registrations are forgotten when Resources are cleared).
void RegisterResources(std::span<const std::string> packNames);

} // namespace bv::art
