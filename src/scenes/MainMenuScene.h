#pragma once
// "MainMenu": the header with gold, gems, level and experience, the strip of the four tabs
// (shop, games, tasks, profile) with the footer that switches them, and the menu's dialogs.
// The menu's entry (Initializer) keeps it untouchable until it is ready.
namespace bv
{

class Scene;

void BuildMainMenuScene(Scene& scene);
void RegisterMainMenuScene();

} // namespace bv
