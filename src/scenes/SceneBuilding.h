#pragma once
// Small steps every scene builder takes: sprites on objects, UI objects with their rect,
// texts, and rects hanging from the top of the screen.
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <string>

namespace bv
{

SpriteRenderer& AddSprite(GameObject& object, std::shared_ptr<Sprite> sprite,
                          const std::string& layer, int order = 0);
Ref<GameObject> AddUi(const std::string& name, Transform* parent, UIRect layout);
Text& AddText(GameObject& object, const std::string& text, float size, Color color, bool bold);
UIRect TopRect(Vec2 position, Vec2 size);

} // namespace bv
