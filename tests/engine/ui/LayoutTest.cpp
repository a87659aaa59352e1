/*
 * Checks where UI rectangles land on the screen, in pixels with y growing upward, for given
 * anchors, pivots, offsets and sizes. The tests set a screen size, build objects through one
 * helper and compare the computed screen rectangle with numbers worked out by hand. They go from
 * single rects on several screens to nested rects and then to transforms that move or scale them.
 * The expected values follow from a 1080 x 1920 reference size, scaled by the smaller of the width
 * and height ratios.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"

#include <ostream>

namespace bv
{

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace
{

// Compares within a hundredth of a pixel, since scaled positions come out of float arithmetic, and
// prints the whole rectangle whichever side is off.
void ExpectRectNear(const Rect& actual, const Rect& expected)
{
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << actual;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << actual;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << actual;
}

// Adds the component and returns it by reference, so a test can still change it, as the stretch
// case does, or ask for its rectangle later.
UIRect& AddRect(GameObject& object, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size)
{
    auto& rect = object.AddComponent<UIRect>();
    rect.anchor = anchor;
    rect.pivot = pivot;
    rect.position = position;
    rect.size = size;
    return rect;
}

class LayoutTest : public test::EngineTest
{
};

// Position and size are in reference units, expected is in pixels. For the second case the anchor
// is (0, 960), the offset (20, -40) halves to (10, -20), and a pivot at the top left puts the 50
// pixel high rect at y 940 - 50 = 890.
struct PlacementCase
{
    int screenWidth;
    int screenHeight;
    Vec2 anchor;
    Vec2 pivot;
    Vec2 position;
    Vec2 size;
    float scale;   // expected Canvas::ScaleFactor
    Rect expected; // screen pixels
};

TEST_F(LayoutTest, RectIsPlacedByAnchorPivotAndOffsetOnEachScreen)
{
    const PlacementCase cases[] = {
        // Half the reference size: everything halves.
        {540, 960, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 0.5f, {220, 455, 100, 50}},
        {540, 960, {0, 1}, {0, 1}, {20, -40}, {200, 100}, 0.5f, {10, 890, 100, 50}},
        {540, 960, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, 0.5f, {485, 5, 50, 50}},
        {540, 960, {0.5f, 1}, {0.5f, 0}, {0, 0}, {100, 100}, 0.5f, {245, 960, 50, 50}},
        // A taller phone: the width decides, the extra height goes to the anchors.
        {1080, 2340, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 1.0f, {440, 1120, 200, 100}},
        {1080, 2340, {0, 1}, {0, 1}, {20, -40}, {200, 100}, 1.0f, {20, 2200, 200, 100}},
        {1080, 2340, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, 1.0f, {970, 10, 100, 100}},
        // A landscape window: the height decides.
        {1920,
         1080,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         0.5625f,
         {903.75f, 511.875f, 112.5f, 56.25f}},
    };
    for (const PlacementCase& c : cases)
    {
        // The cases share the same checks, so the trace tells which one failed.
        SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " anchor "
                                        << c.anchor.x << "," << c.anchor.y);
        Screen::SetSize(c.screenWidth, c.screenHeight);
        Ref<GameObject> object = GameObject::Create("Rect");
        const UIRect& rect = AddRect(*object, c.anchor, c.pivot, c.position, c.size);
        EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale);
        ExpectRectNear(rect.ScreenRect(), c.expected);
        DestroyImmediate(*object);
    }
}

TEST_F(LayoutTest, ChildIsLaidOutInsideItsParentRect)
{
    Screen::SetSize(540, 960);
    Ref<GameObject> parent = GameObject::Create("Panel");
    AddRect(*parent, {0, 1}, {0, 1}, {0, 0}, {400, 400}); // (0, 760) 200 x 200

    Ref<GameObject> corner = GameObject::Create("Corner", &parent->transform());
    // The parent's top right corner is (200, 960); a pivot on the same corner takes off the 50
    // pixel size, giving (150, 910).
    const UIRect& cornerRect = AddRect(*corner, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    ExpectRectNear(cornerRect.ScreenRect(), {150, 910, 50, 50});

    Ref<GameObject> fill = GameObject::Create("Fill", &parent->transform());
    UIRect& fillRect = AddRect(*fill, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {1, 1});
    // When stretched, the rect fills its parent and the position acts as a margin on both sides:
    // 200 - 2 * 5 wide and 200 - 2 * 10 high. The size of {1, 1} has no part in the result.
    fillRect.stretch = true;
    ExpectRectNear(fillRect.ScreenRect(), {5, 770, 190, 180});

    // A plain object between does not break the chain to the nearest rect.
    Ref<GameObject> group = GameObject::Create("Group", &parent->transform());
    Ref<GameObject> deep = GameObject::Create("Deep", &group->transform());
    const UIRect& deepRect = AddRect(*deep, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    ExpectRectNear(deepRect.ScreenRect(), {0, 760, 50, 50});
}

TEST_F(LayoutTest, TransformMovesAndScalesTheRectAboutItsPivot)
{
    Screen::SetSize(540, 960);
    Ref<GameObject> popup = GameObject::Create("Popup");
    const UIRect& popupRect = AddRect(*popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Ref<GameObject> label = GameObject::Create("Label", &popup->transform());
    const UIRect& labelRect = AddRect(*label, {0, 0}, {0, 0}, {20, 0}, {100, 100});

    popup->transform().SetLocalScale(0.5f);
    // The unscaled rect is 100 x 100 around (270, 480); half of it about the centre pivot starts
    // at (245, 455).
    ExpectRectNear(popupRect.ScreenRect(), {245, 455, 50, 50});
    // Children shrink with the popup, offsets included.
    ExpectRectNear(labelRect.ScreenRect(), {250, 455, 25, 25});

    popup->transform().SetLocalScale(1.0f);
    // The local position is in reference units too, so it shifts both rects by (50, -20) pixels.
    popup->transform().SetLocalPosition({100, -40});
    ExpectRectNear(popupRect.ScreenRect(), {270, 410, 100, 100});
    ExpectRectNear(labelRect.ScreenRect(), {280, 410, 50, 50});
}

} // namespace
} // namespace bv
