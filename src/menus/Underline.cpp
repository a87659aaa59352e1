/*
 * Draws a line under a Text on the same object. Awake creates a hidden child image, and LateUpdate
 * then recolours, shows and places it from the layout the text was last drawn with. Without a Text
 * no child is made and LateUpdate does nothing.
 */
#include "menus/Underline.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

#include <memory>

namespace bv
{

void Underline::Awake()
{
    Text* text = gameObject().GetComponent<Text>();
    if (!text)
        return;
    m_text = text->RefAs<Text>();
    Ref<GameObject> object = GameObject::Create("Underline", &transform());
    auto rect = std::make_shared<UIRect>();
    // Anchored to the parent's lower left corner with a central pivot, so LateUpdate gives the
    // line's centre measured from that corner.
    rect->anchor = {0.0f, 0.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->size = {0.0f, 0.0f};
    object->AddComponentInstance(rect);
    auto& line = object->AddComponent<Image>();
    line.color = text->color;
    // The line must not catch presses meant for the text.
    line.raycastTarget = false;
    m_line = line.RefAs<Image>();
    object->SetActive(false);
}

void Underline::LateUpdate()
{
    Text* text = m_text.Get();
    Image* line = m_line.Get();
    const UIRect* own = gameObject().GetComponent<UIRect>();
    if (!text || !line || !own)
        return;
    // Copied each time, so the line follows a text that changes colour.
    line->color = text->color;
    const bool laidOut = text->drawnLayout.has_value() && !text->text.empty();
    line->gameObject().SetActive(laidOut);
    if (!laidOut)
        return;
    const Text::Layout& layout = *text->drawnLayout;
    const Rect parent = own->ScreenRect();
    const float scale = Canvas::ScaleFactor();
    const float left = layout.block.x;
    const float right = layout.block.x + layout.block.width;
    const float firstLineTop = layout.block.y + layout.block.height;
    UIRect* rect = line->gameObject().GetComponent<UIRect>();
    // Screen units become reference units by taking off the parent's corner and dividing by the
    // scale. Block x 100, y 300, 200 wide, 40 high, with line height 40, parent corner (100, 290)
    // and scale 2 gives centre (50, 5) and size (100, 2).
    rect->position = {((left + right) / 2.0f - parent.x) / scale,
                      (firstLineTop - layout.lineHeight - parent.y) / scale};
    rect->size = {(right - left) / scale, layout.lineHeight / 10.0f / scale};
}

} // namespace bv
