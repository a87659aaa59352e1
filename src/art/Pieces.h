#pragma once
// How board pieces look, for any picture to paint them at any size: the bevelled solid
// piece, the empty cell sunk into the board and the drop preview, on square and hexagonal
// outlines. Sizes are in pixels, the piece's height (kBlockPixels for a board sprite).
#include "art/Catalogue.h"
#include "art/Raster.h"

namespace bv::art
{

/// A solid piece with a lit bevel, `size` pixels tall around `centre`: the look shared by
/// square and hexagonal blocks, and the stars.
[[nodiscard]] Shade BevelShade(Field field, Color base, Vec2 centre, float size);
/// An empty cell: darker under its top edge, with a faint rim.
[[nodiscard]] Shade EmptyShade(Field field, Vec2 centre, float size);
/// A drop preview: a translucent fill inside a clear outline.
[[nodiscard]] Shade GhostShade(Field field, Color color);

/// A square piece's outline, with the gap that keeps neighbours apart.
[[nodiscard]] Field SquareAt(Vec2 centre, float size);
/// A hexagonal piece's outline, `size` between its flat edges.
[[nodiscard]] Field HexAt(Vec2 centre, float size, HexOrientation orientation);
/// Picture size of a hexagon that is kBlockPixels between flat edges.
[[nodiscard]] Vec2Int HexPictureSize(HexOrientation orientation);

} // namespace bv::art
