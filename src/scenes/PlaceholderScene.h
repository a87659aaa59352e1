#pragma once
// A small scene that shows the engine at work: a board of code-drawn blocks on two sorting
// layers, a title and a button "btn_ok" that counts its clicks and makes a block jump.
namespace bv
{

class Scene;

void BuildPlaceholderScene(Scene& scene);

} // namespace bv
