/*
 * Flattens the hierarchy of UI objects into one ordered list of graphics, each with its screen
 * rect, clip, tinted colour and rotation. The walk starts at every scene root and hands parent
 * rect, canvas order, clip and rotation down by value, so what one branch changes does not leak
 * into its siblings. A rect asked for on its own climbs the ancestors instead, but both ways end
 * in the same layout arithmetic and must agree. Rects are not cached: each call reads the
 * transforms and screen size again.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/detail/World.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace bv
{

namespace
{

/// The first live component of the object with this UI role (the role's class is T).
template <class T> const T* FirstWithRole(const GameObject& object, Component::UiRole role)
{
    // The cast is unchecked: the role bit is what vouches for the type.
    for (const auto& c : object.Components())
        if ((c->UiRoles() & role) != 0 && !c->IsDestroyed())
            return static_cast<const T*>(c.get());
    return nullptr;
}

Rect ScreenBounds()
{
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

/// The rect of the nearest ancestor that has one, or the screen.
Rect ParentRect(const Transform& transform)
{
    // ScreenRect asks for its own parent's rect in turn, so this recurses up to the topmost rect.
    // Ancestors without a rect are skipped, just as Collect hands their parent's rect through.
    for (const Transform* t = transform.Parent(); t; t = t->Parent())
        if (const auto* rect = FirstWithRole<UIRect>(t->gameObject(), Component::kUiRect))
            return rect->ScreenRect();
    return ScreenBounds();
}

/// Product of the local scales of every ancestor: how much bigger this rect's parent draws.
Vec2 InheritedScale(const Transform& transform)
{
    Vec2 scale{1.0f, 1.0f};
    // Starts at the parent, because ScreenRectIn applies the object's own scale separately, about
    // the pivot.
    for (const Transform* t = transform.Parent(); t; t = t->Parent())
        scale = {scale.x * t->LocalScale().x, scale.y * t->LocalScale().y};
    return scale;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b)
{
    // No clip means unlimited. Rects that do not meet give an empty rect, not nullopt, which would
    // draw everything: spans 0..100 and 150..200 give left 150, right 100 and width 0.
    if (!a)
        return b;
    const float left = std::max(a->x, b.x);
    const float bottom = std::max(a->y, b.y);
    const float right = std::min(a->x + a->width, b.x + b.width);
    const float top = std::min(a->y + a->height, b.y + b.height);
    return Rect{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

Color Multiply(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// The colour a button lends the graphics on its own object.
Color ButtonTint(const Button* button)
{
    // White is the neutral factor in Multiply, so graphics without an enabled button keep their
    // colour.
    if (!button || !button->Enabled())
        return Color::White();
    if (!button->interactable)
        return button->disabledColor;
    return button->IsPressed() ? button->pressedColor : button->normalColor;
}

struct Collected
{
    int canvasOrder;
    GraphicDraw draw;
};

void Collect(const GameObject& object, const Rect& parentRect, int canvasOrder,
             std::optional<Rect> clip, float rotation, std::vector<Collected>& out)
{
    // Leaving here drops the whole subtree, not just this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyed())
        return;
    // One pass over the components finds what the walk needs (the first of each kind).
    const Canvas* canvas = nullptr;
    const UIRect* rect = nullptr;
    const RectMask* mask = nullptr;
    const Button* button = nullptr;
    bool hasGraphic = false;
    for (const auto& c : object.Components())
    {
        const uint8_t roles = c->UiRoles();
        if (roles == 0 || c->IsDestroyed())
            continue;
        if ((roles & Component::kUiCanvas) && !canvas)
            canvas = static_cast<const Canvas*>(c.get());
        if ((roles & Component::kUiRect) && !rect)
            rect = static_cast<const UIRect*>(c.get());
        if ((roles & Component::kUiRectMask) && !mask)
            mask = static_cast<const RectMask*>(c.get());
        if ((roles & Component::kUiButton) && !button)
            button = static_cast<const Button*>(c.get());
        hasGraphic = hasGraphic || (roles & Component::kUiGraphic) != 0;
    }
    // A nested canvas replaces the order for its subtree; the two are not added.
    if (canvas && canvas->Enabled())
        canvasOrder = canvas->sortingOrder;
    // Angles add up down the tree: a child at 15 degrees under a parent at 30 is drawn at 45.
    rotation += object.transform().LocalRotation();
    // Without a rect of its own an object spans its parent's.
    const Rect screenRect = rect ? rect->ScreenRectIn(parentRect) : parentRect;
    if (hasGraphic)
    {
        const Color tint = ButtonTint(button);
        // A second pass, because the button may come after the graphic in the component list and
        // its tint must be known first.
        for (const auto& c : object.Components())
            if ((c->UiRoles() & Component::kUiGraphic) && !c->IsDestroyed())
                if (auto* graphic = static_cast<Graphic*>(c.get()); graphic->Enabled())
                    out.push_back(
                        {canvasOrder,
                         {graphic, screenRect, clip, Multiply(graphic->color, tint), rotation}});
    }
    // Narrowed only after the object's own graphics are stored, so a mask clips its descendants
    // but not itself.
    if (mask && mask->Enabled())
        clip = Intersect(clip, screenRect);
    for (const Transform* child : object.transform().Children())
        Collect(child->gameObject(), screenRect, canvasOrder, clip, rotation, out);
}

} // namespace

float Canvas::ScaleFactor()
{
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // A screen without area would scale everything to nothing, so it counts as 1. Otherwise a 2160
    // x 1920 screen gives min(2, 1) = 1.
    if (width <= 0.0f || height <= 0.0f)
        return 1.0f;
    // Fit the whole reference canvas: the narrower side decides.
    return std::min(width / kReferenceSize.x, height / kReferenceSize.y);
}

Rect UIRect::ScreenRect() const
{
    return ScreenRectIn(ParentRect(transform()));
}

// With parent (0, 0, 1080, 1920), scale factor 1 and default settings, the base is (490, 910, 100,
// 100). A local scale of 2 then keeps the pivot point (540, 960) and gives (440, 860, 200, 200).
Rect UIRect::ScreenRectIn(const Rect& parent) const
{
    const Transform& t = transform();
    const float s = Canvas::ScaleFactor();
    const Vec2 inherited = InheritedScale(t);
    // The parent rect already includes the ancestors' scales, while size and position are still in
    // reference units. Without the inherited part, children would not grow with their parent.
    const Vec2 unit{s * inherited.x, s * inherited.y}; // screen pixels per reference unit here
    const Vec2 offset{t.LocalPosition().x * unit.x, t.LocalPosition().y * unit.y};

    Rect base;
    // The margin comes off both sides: position.x 20 in a parent 1000 wide, at one pixel per unit,
    // leaves 960. Anchor and size play no part here, but the pivot still counts for the scaling
    // below.
    if (stretch)
    {
        base = {parent.x + position.x * unit.x, parent.y + position.y * unit.y,
                std::max(0.0f, parent.width - 2.0f * position.x * unit.x),
                std::max(0.0f, parent.height - 2.0f * position.y * unit.y)};
    }
    else
    {
        const float w = std::max(0.0f, size.x * unit.x);
        const float h = std::max(0.0f, size.y * unit.y);
        const Vec2 anchored{parent.x + anchor.x * parent.width + position.x * unit.x,
                            parent.y + anchor.y * parent.height + position.y * unit.y};
        base = {anchored.x - pivot.x * w, anchored.y - pivot.y * h, w, h};
    }

    // The object's own scale grows the rect about its pivot.
    const Vec2 scale = t.LocalScale();
    const Vec2 pivotPoint{base.x + pivot.x * base.width, base.y + pivot.y * base.height};
    // A negative scale gives the same rect as its positive twin, so width and height stay
    // non-negative.
    const float w = base.width * std::abs(scale.x);
    const float h = base.height * std::abs(scale.y);
    return {pivotPoint.x - pivot.x * w + offset.x, pivotPoint.y - pivot.y * h + offset.y, w, h};
}

std::vector<GraphicDraw> CollectGraphicsForDrawing()
{
    std::vector<Collected> collected;
    if (Graphic::All().empty())
        return {};
    World& world = World::Get();
    // The active scene goes first, so at equal sorting order the kept scene's graphics are drawn
    // over it.
    for (Scene* scene : {world.activeScene.get(), world.keptScene.get()})
    {
        if (!scene)
            continue;
        for (const Ref<GameObject>& root : scene->RootObjects())
            if (const GameObject* object = root.Get())
                Collect(*object, ScreenBounds(), 0, std::nullopt, 0.0f, collected);
    }
    // The sort must be stable: graphics of equal order keep their depth-first sequence, which puts
    // children over their parents.
    std::stable_sort(collected.begin(), collected.end(),
                     [](const Collected& a, const Collected& b)
                     { return a.canvasOrder < b.canvasOrder; });
    std::vector<GraphicDraw> out;
    out.reserve(collected.size());
    for (const Collected& c : collected)
        out.push_back(c.draw);
    return out;
}

} // namespace bv
