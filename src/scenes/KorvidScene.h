#pragma once
// The Korvid game scene: board, figure slots, dragging input and a plain score display.
#include "games/korvid/KorvidFigureHolder.h"

namespace bv
{

class Scene;

/// What a designer tunes per board; the rest of the layout follows from it.
struct KorvidSceneSettings
{
    // Eight columns hold the tutorial's figures in one row; ten rows suit a portrait
    // screen with the header above and the current slot below.
    int columns = 8;
    int rows = 10;
};

/// Builds the Korvid scene into the scene being loaded.
void BuildKorvidScene(Scene& scene);
void BuildKorvidScene(Scene& scene, const KorvidSceneSettings& settings);
/// The palette colour a Korvid shape wears; Lantoro deals the same shapes.
[[nodiscard]] int KorvidShapeColour(KorvidShape type);
/// Registers "Korvid" at its build index.
void RegisterKorvidScene();

} // namespace bv
