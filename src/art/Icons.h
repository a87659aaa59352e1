#pragma once
// The icons and the games' pictures, painted into any picture at any size.
#include "art/Catalogue.h"
#include "art/Raster.h"

namespace bv::art
{

/// Pixels per icon unit in a kIconPixels picture: an icon spans -1..1 units on each axis.
inline constexpr float kIconUnit = kIconPixels * 0.5f;

/// Paints `icon` around `centre`, `unit` pixels to an icon unit; white icons in `color`.
void PaintIcon(Picture& picture, Icon icon, Vec2 centre, float unit, Color color);
/// A rounded card of half-size `half` in `base`, with a gentle gradient and a light rim.
void PaintCard(Picture& picture, float half, float radius, Color base);
/// Paints a game's picture over a clear kGameIconPixels picture; an id that names no game
/// gives the "unknown" picture.
void PaintGameIcon(Picture& picture, int gameId, IconLook look);

} // namespace bv::art
