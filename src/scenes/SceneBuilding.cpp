#include "scenes/SceneBuilding.h"

namespace bv
{

SpriteRenderer& AddSprite(GameObject& object, std::shared_ptr<Sprite> sprite,
                          const std::string& layer, int order)
{
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingLayer = layer;
    renderer.sortingOrder = order;
    return renderer;
}

Ref<GameObject> AddUi(const std::string& name, Transform* parent, UIRect layout)
{
    Ref<GameObject> object = GameObject::Create(name, parent);
    object->AddComponentInstance(std::make_shared<UIRect>(layout));
    return object;
}

Text& AddText(GameObject& object, const std::string& text, float size, Color color, bool bold)
{
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    return label;
}

UIRect TopRect(Vec2 position, Vec2 size)
{
    UIRect r;
    r.anchor = {0.5f, 1.0f};
    r.pivot = {0.5f, 1.0f};
    r.position = position;
    r.size = size;
    return r;
}

} // namespace bv
