#pragma once
// "DownloadBalance", build index 0: the start-up scene. Shows the game's name while
// StartGame brings the player from the launch to the main menu, and holds the update-game
// and update-terms dialogs.
namespace bv
{

class Scene;

void BuildStartUpScene(Scene& scene);
void RegisterStartUpScene();

} // namespace bv
