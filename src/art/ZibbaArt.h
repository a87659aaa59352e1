#pragma once
// Pictures of the pentomino games that the shared art lacks: the gold block, with a sparkle
// that tells it from a yellow figure even at a glance.
#include "engine/SpriteRenderer.h"

#include <memory>

namespace bv::zibba_art
{

/// A bevelled gold block with a white sparkle, one world unit; made once.
[[nodiscard]] std::shared_ptr<Sprite> GoldBlock();
/// The same, lighter: gold cells while they are being traced.
[[nodiscard]] std::shared_ptr<Sprite> GoldHighlight();

} // namespace bv::zibba_art
