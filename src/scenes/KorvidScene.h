#pragma once
// The Korvid game scene: board, figure slots, dragging input and a plain score display.
namespace bv
{

class Scene;

/// Builds the Korvid scene into the scene being loaded.
void BuildKorvidScene(Scene& scene);
/// Registers "Korvid" at its build index.
void RegisterKorvidScene();

} // namespace bv
