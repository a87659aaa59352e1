#pragma once
// The named pictures scenes and menus ask for: blocks, board cells, hexagons, panels,
// buttons, simple shapes, icons and the games' pictures, all drawn by code. Each picture is
// made once and shared: asking again with the same arguments gives the same sprite back.
// Call from the main thread only.
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <memory>
#include <string>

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

// Games, by their GameName values: 1 Korvid, 2 Zibba, 3 Dravik, 4 Lantoro, 5 Ostrel, 6 Murrel.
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

} // namespace bv::art
