#pragma once
// Dravik's pictures, drawn by code: a bevelled block per colour, each colour also wearing its
// own symbol so that the colours are told apart without colour sight; the multi-colour block;
// the solid block that matched blocks turn into. Made once and shared, main thread only.
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <memory>

namespace bv::dravikart
{

/// The symbols a block may wear, one per colour.
enum class Symbol
{
    Circle,
    Triangle,
    Square,
    Diamond,
    Cross,
    Star, // the multi-colour block's
};

/// The colours of the blocks, each with its symbol.
struct BlockColour
{
    Color color;
    Symbol symbol;
};
inline constexpr int kBlockColourCount = 5;
[[nodiscard]] BlockColour BlockColourAt(int index); // wraps around

/// A coloured block wearing its symbol, one world unit.
[[nodiscard]] std::shared_ptr<Sprite> ColourBlock(int colourIndex);
/// The multi-colour block: a wheel of the block colours under a white star.
[[nodiscard]] std::shared_ptr<Sprite> MultiColourBlock();
/// A matched block: stone grey with a carved inset, so solid rows read as one band.
[[nodiscard]] std::shared_ptr<Sprite> SolidBlock();

} // namespace bv::dravikart
