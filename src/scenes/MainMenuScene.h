#pragma once
// "MainMenu": the header with gold, gems and level, and the list of the six games. The
// menu's entry (Initializer) keeps it untouchable until it is ready.
namespace bv
{

class Scene;

void BuildMainMenuScene(Scene& scene);
void RegisterMainMenuScene();

} // namespace bv
