#pragma once
// The Murrel game scene: the pentomino scene (ZibbaScene.h) on Murrel's board, colours and
// tutorial figures.
namespace bv
{

class Scene;

/// What a designer tunes on the Murrel board.
struct MurrelSceneSettings
{
    // The tutorial's figures span eight columns and eight rows; two more columns make
    // rows harder to fill than in Zibba, as suits the later game.
    int columns = 10;
    int rows = 10;
};

/// Builds the Murrel scene into the scene being loaded.
void BuildMurrelScene(Scene& scene);
void BuildMurrelScene(Scene& scene, const MurrelSceneSettings& settings);
/// Registers "Murrel" at its build index.
void RegisterMurrelScene();

} // namespace bv
