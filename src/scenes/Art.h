#pragma once
// The game's pictures, drawn by code at start-up: blocks, board cells, hexagons, panels,
// buttons and simple shapes. Each picture is made once and shared: asking again with the
// same arguments gives the same sprite back. Call from the main thread only.
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <memory>
#include <span>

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
[[nodiscard]] std::shared_ptr<Sprite> HexagonEmptyCell(
    HexOrientation orientation = HexOrientation::Flat);
[[nodiscard]] std::shared_ptr<Sprite> HexagonGhost(
    Color color, HexOrientation orientation = HexOrientation::Flat);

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

} // namespace bv::art
