#pragma once
// The Dravik game scene: the board, the current and next block slots, the tapping input and a
// plain score display.
namespace bv
{

class Scene;

/// What a designer tunes per board; the rest of the layout follows from it.
struct DravikSceneSettings
{
    // Five columns: the tutorial's last tap completes a row of five. Six rows leave room for
    // matches to build up over several moves.
    int columns = 5;
    int rows = 6;
    // Block colours dealt (each wears its own symbol); fewer colours match more often.
    int colours = 4;
};

/// Builds the Dravik scene into the scene being loaded.
void BuildDravikScene(Scene& scene);
void BuildDravikScene(Scene& scene, const DravikSceneSettings& settings);
/// Registers "Dravik" at its build index.
void RegisterDravikScene();

} // namespace bv
