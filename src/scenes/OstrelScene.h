#pragma once
// The Ostrel game scene: the hexagonal board, the figure slots, the tracing input and a
// plain score display.
namespace bv
{

class Scene;

/// What a designer tunes per board; the rest of the layout follows from it.
struct OstrelSceneSettings
{
    // Nine columns hold the tutorial's three figures side by side; ten rows fill a portrait
    // screen between the header and the current slot.
    int columns = 9;
    int rows = 10;
};

/// Builds the Ostrel scene into the scene being loaded.
void BuildOstrelScene(Scene& scene);
void BuildOstrelScene(Scene& scene, const OstrelSceneSettings& settings);
/// Registers "Ostrel" at its build index.
void RegisterOstrelScene();

} // namespace bv
