#pragma once
// The pentomino game scenes: Zibba, and Murrel built by the same builder with its own
// settings (MurrelScene.h). Board, figure slots, tracing input and a plain score display.
#include "foundation/GameName.h"
#include "games/zibba/ZibbaFigureHolder.h"

#include <span>

namespace bv
{

class Scene;

/// A template the tutorial asks for by name, in the order it asks.
struct PentominoTutorialFigure
{
    const char* name;
    ZibbaShape shape;
};

/// Everything in which the pentomino scenes differ.
struct PentominoSceneSettings
{
    GameName game = GameName::Zibba;
    int columns = 8;
    int rows = 10;
    /// Prefix of the template names ("Figure_" gives "Figure_L").
    const char* templatePrefix = "Figure_";
    /// Turns the palette, so that each game wears its own colours.
    int colourShift = 0;
    std::span<const PentominoTutorialFigure> tutorialFigures;
};

/// What a designer tunes on the Zibba board.
struct ZibbaSceneSettings
{
    // Eight columns and four rows hold the tutorial's figures; ten rows give pentominoes
    // room on a portrait screen, with the header above and the current slot below.
    int columns = 8;
    int rows = 10;
};

/// Builds a pentomino game scene into the scene being loaded.
void BuildPentominoScene(const PentominoSceneSettings& settings);

/// Builds the Zibba scene into the scene being loaded.
void BuildZibbaScene(Scene& scene);
void BuildZibbaScene(Scene& scene, const ZibbaSceneSettings& settings);
/// Registers "Zibba" at its build index.
void RegisterZibbaScene();

} // namespace bv
