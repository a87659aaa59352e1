#pragma once
// The Lantoro game scene: the square board, the figure slots, the tracing input and a plain
// score display.
namespace bv
{

class Scene;

/// What a designer tunes per board; the rest of the layout follows from it.
struct LantoroSceneSettings
{
    // Eight by eight holds the tutorial's figures and keeps rows and columns equally long,
    // so a column is as easy to clear as a row.
    int columns = 8;
    int rows = 8;
};

/// Builds the Lantoro scene into the scene being loaded.
void BuildLantoroScene(Scene& scene);
void BuildLantoroScene(Scene& scene, const LantoroSceneSettings& settings);
/// Registers "Lantoro" at its build index.
void RegisterLantoroScene();

} // namespace bv
