#pragma once
// "BadProfile": nothing but the blocked-profile dialog.
namespace bv
{

class Scene;

void BuildBadProfileScene(Scene& scene);
void RegisterBadProfileScene();

} // namespace bv
