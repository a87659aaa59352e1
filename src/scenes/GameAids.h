#pragma once
// The in-game aids of a game scene, added by its builder in one call: the hold and next
// slot overlays with their messages, the roll-back and skip buttons under the board, the
// popup for refused uses, the saved state for roll-backs and the hint. They read their
// features when the game has started.
#include "engine/Math.h"

namespace bv
{

class GameObject;

struct GameAidsSettings
{
    // World centres of the header's slots (the spawner's hold and next zones).
    Vec2 holdZone{};
    Vec2 nextZone{};
    bool hasHoldZone = true;
    float zoneSize = 2.9f; // side of a slot's overlay, world units
    int overlayLayer = 11; // physics layer of the overlays' tap areas
    bool rollBack = true;
    bool skipFigure = true;
    bool dravikRollBack = false; // placed blocks are kept as they are (Dravik)
    bool hint = true;            // works only in scenes with a drawing input
    float hintDelay = 4.0f;      // seconds without a press
    // The two buttons sit in the bottom corners of the canvas (reference units).
    float buttonSize = 170.0f;
    float buttonsFromBottom = 70.0f;
    float buttonsFromSide = 60.0f;
};

/// Adds the aids to the scene being built. Call it after the scene's sorting layers, its
/// "Canvas" (the buttons go there; one is made when missing) and its "GameHeader" (its hold
/// zone is kept; both are made when missing).
void AddGameAids(const GameAidsSettings& settings);
/// Gives a cell template's hint marker the "HintOn" / "HintOff" animation and a white,
/// hidden picture.
void AddHintMarkerAnimation(GameObject& marker);

} // namespace bv
