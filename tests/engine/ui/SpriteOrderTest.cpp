/*
 * Checks the order in which sprites are drawn, the list of live renderers, and how sprite pictures
 * are made and measured. The ordering tests build small scenes, hand the renderers to the sort and
 * read the object names back in drawing order. Sorting layers are shared static state, so the
 * fixture defines them before each of its tests and clears them afterwards. The sprite tests at
 * the end use no fixture and work on pixel buffers and one temporary PNG file.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace bv
{
namespace
{

class SpriteOrderTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the layers are defined and
        // cleared while it is in place.
        EngineTest::SetUp();
        SortingLayers::Define({"Board", "Figures", "Effects"});
    }
    void TearDown() override
    {
        // The layer list outlives a test, so it is emptied here to keep these names out of other
        // tests.
        SortingLayers::Define({});
        EngineTest::TearDown();
    }
};

struct Piece
{
    const char* name;
    const char* layer;
    int order;
    float z;
};

// Creates one object per piece, sorts their renderers and joins the names with spaces, so a whole
// order can be compared as one string. Objects from earlier calls do not disturb the result,
// because the sort sees just the list built here.
std::string DrawOrder(const std::vector<Piece>& pieces, Transform* parent = nullptr)
{
    std::vector<SpriteRenderer*> renderers;
    for (const Piece& p : pieces)
    {
        Ref<GameObject> object = GameObject::Create(p.name, parent);
        object->transform().SetLocalPosition({0, 0, p.z});
        auto& renderer = object->AddComponent<SpriteRenderer>();
        renderer.sortingLayer = p.layer;
        renderer.sortingOrder = p.order;
        // The pointer is used after the local Ref is gone, so the object has to live on without
        // that Ref.
        renderers.push_back(&renderer);
    }
    SortForDrawing(renderers);
    std::string names;
    for (const SpriteRenderer* r : renderers)
        names += (names.empty() ? "" : " ") + r->gameObject().Name();
    return names;
}

TEST_F(SpriteOrderTest, LayerThenOrderThenNearerDepthDrawsLater)
{
    struct Case
    {
        const char* what;
        std::vector<Piece> pieces;
        const char* drawn; // first drawn first
    };
    // Layer is compared first, then order, then depth from high to low: z values 3, 0 and -1 give
    // far, mid, near. An unknown layer ranks equal to Default, so odd and plain tie and stay in
    // the order they were given.
    const Case cases[] = {
        {"layers in their defined order",
         {{"fx", "Effects", 0, 0}, {"cell", "Board", 0, 0}, {"block", "Figures", 0, 0}},
         "cell block fx"},
        {"a layer outranks a higher order",
         {{"block", "Figures", -5, 0}, {"cell", "Board", 100, 0}},
         "cell block"},
        {"order within a layer",
         {{"b", "Figures", 2, 0}, {"a", "Figures", -1, 0}, {"c", "Figures", 7, 0}},
         "a b c"},
        {"lower depth is nearer and drawn later",
         {{"near", "Figures", 0, -1}, {"far", "Figures", 0, 3}, {"mid", "Figures", 0, 0}},
         "far mid near"},
        {"order outranks depth",
         {{"front", "Figures", 1, 5}, {"back", "Figures", 0, -5}},
         "back front"},
        {"unknown layers draw as the default one, first",
         {{"cell", "Board", 0, 0}, {"odd", "NoSuchLayer", 0, 0}, {"plain", "Default", 0, 0}},
         "odd plain cell"},
        {"ties keep their order", {{"x", "Board", 0, 0}, {"y", "Board", 0, 0}}, "x y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawOrder(c.pieces), c.drawn) << c.what;
}

TEST_F(SpriteOrderTest, DepthIsTakenInTheWorld)
{
    // A parent pushed back carries its children behind a nearer root sprite.
    Ref<GameObject> board = GameObject::Create("BoardRoot");
    board->transform().SetLocalPosition({0, 0, 10});
    std::vector<SpriteRenderer*> renderers;
    // The cast gives both tuples the same type, without which the braced list could not be
    // deduced. By local z the child at -2 would be the nearer one; in the world it is at 10 - 2 =
    // 8, behind the root sprite at 0.
    for (const auto& [name, parent, z] : {std::tuple{"child", &board->transform(), -2.0f},
                                          std::tuple{"root", (Transform*)nullptr, 0.0f}})
    {
        Ref<GameObject> object = GameObject::Create(name, parent);
        object->transform().SetLocalPosition({0, 0, z});
        auto& renderer = object->AddComponent<SpriteRenderer>();
        renderer.sortingLayer = "Figures";
        renderers.push_back(&renderer);
    }
    SortForDrawing(renderers);
    EXPECT_EQ(renderers.front()->gameObject().Name(), "child"); // world z 8, farther
}

TEST_F(SpriteOrderTest, SortingLayersKeepOrderWhenAdded)
{
    SortingLayers::Add("Figures"); // known: stays where it is
    SortingLayers::Add("Overlay");
    // Default heads the list although the fixture never names it.
    EXPECT_EQ(SortingLayers::Names(),
              (std::vector<std::string>{"Default", "Board", "Figures", "Effects", "Overlay"}));
    // The order is the index in that list: Default 0, Board 1, Figures 2, Effects 3, Overlay 4.
    EXPECT_EQ(SortingLayers::Order("Overlay"), 4);
    // A missing name gets 0, the same as Default, which is why sprites on unknown layers draw
    // along with the default ones.
    EXPECT_EQ(SortingLayers::Order("Missing"), 0);
}

TEST_F(SpriteOrderTest, RendererListHoldsOnlyEnabledRenderers)
{
    Ref<GameObject> object = GameObject::Create("Piece");
    auto& renderer = object->AddComponent<SpriteRenderer>();
    auto contains = [&]
    {
        const auto& all = SpriteRenderer::All();
        return std::find(all.begin(), all.end(), &renderer) != all.end();
    };
    EXPECT_TRUE(contains());
    renderer.SetEnabled(false);
    EXPECT_FALSE(contains());
    // Enabled again before the object is switched off, so the next check depends on the object's
    // state alone.
    renderer.SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(contains());
    object->SetActive(true);
    EXPECT_TRUE(contains());
    Destroy(*object);
    StepFrames(1);
    // Compares addresses without reading through the reference, because the renderer may no longer
    // exist after the frame.
    EXPECT_TRUE(std::find(SpriteRenderer::All().begin(), SpriteRenderer::All().end(), &renderer) ==
                SpriteRenderer::All().end());
}

TEST_F(SpriteOrderTest, DrawSizeIsTheSpritesUnlessStretched)
{
    // The last argument is pixels per world unit: 50 x 25 pixels at 25 per unit make 2 x 1 units.
    auto sprite = Sprite::FromPixels("tile", 50, 25, std::vector<uint8_t>(50 * 25 * 4, 255), 25.0f);
    ASSERT_NE(sprite, nullptr);
    Ref<GameObject> object = GameObject::Create("Tile");
    auto& renderer = object->AddComponent<SpriteRenderer>();
    EXPECT_EQ(renderer.DrawSize(), (Vec2{0, 0}));
    renderer.sprite = sprite;
    EXPECT_EQ(renderer.DrawSize(), (Vec2{2, 1}));
    // An explicit size replaces the natural one outright, without keeping the 2 to 1 shape.
    renderer.size = Vec2{3, 3};
    EXPECT_EQ(renderer.DrawSize(), (Vec2{3, 3}));
}

TEST(SpriteTest, PixelsMustMakeTheWholePicture)
{
    // One byte less than the 64 that 4 x 4 RGBA pixels need, so no sprite is made.
    EXPECT_EQ(Sprite::FromPixels("short", 4, 4, std::vector<uint8_t>(4 * 4 * 4 - 1)), nullptr);
    // An empty buffer does match a width of 0, yet a picture without area is refused as well.
    EXPECT_EQ(Sprite::FromPixels("empty", 0, 4, {}), nullptr);
    auto ok = Sprite::FromPixels("ok", 2, 3, std::vector<uint8_t>(2 * 3 * 4));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Width(), 2);
    EXPECT_EQ(ok->Height(), 3);
    // With no scale given, 3 pixels are 0.03 units, so the default is 100 pixels per unit.
    EXPECT_FLOAT_EQ(ok->WorldSize().y, 0.03f);
}

// A deferred picture has its size at once and is painted only when its pixels are first
// asked for, once; a painting of the wrong size leaves it clear rather than short.
TEST(SpriteTest, ADeferredPictureIsPaintedOnceWhenFirstAsked)
{
    int paintings = 0;
    auto sprite = Sprite::Deferred(
        "later", 2, 1,
        [&]
        {
            ++paintings;
            return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
        },
        2.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->WorldSize(), (Vec2{1.0f, 0.5f}));
    // Asking for the world size has not run the painter.
    EXPECT_EQ(paintings, 0);
    EXPECT_EQ(sprite->Pixels(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A second request must reuse the stored pixels; the counter below would otherwise read 2.
    EXPECT_EQ(sprite->Pixels().size(), 8u);
    EXPECT_EQ(paintings, 1);

    // Gives 3 bytes where 2 x 2 pixels need 16. The sprite still exists, since the painter's
    // output is unknown at creation, and reads as 16 zero bytes.
    auto wrong = Sprite::Deferred("wrong", 2, 2, [] { return std::vector<uint8_t>(3, 255); });
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->Pixels(), std::vector<uint8_t>(2 * 2 * 4, 0));
    EXPECT_EQ(Sprite::Deferred("none", 0, 2, [] { return std::vector<uint8_t>(); }), nullptr);
}

TEST(SpriteTest, PngIsReadTopRowFirstAsRgba)
{
    // A 2 x 2 picture: red, green / blue, half-clear white.
    const std::vector<uint8_t> pixels{255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 128};
    const std::string file = std::string(BV_BINARY_DIR) + "/sprite_test_2x2.png";
    // The surface borrows the vector's memory instead of copying it, so the vector must outlive
    // it; the const_cast is there because SDL takes a non-const pointer. The pitch of 8 is two
    // pixels of 4 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()),
                                                              2, 2, 32, 8, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
    SDL_FreeSurface(surface);

    auto sprite = Sprite::LoadPng(file, 2.0f);
    // Removed before the assertion, so a failed load does not leave the file behind; it also sets
    // up the last check.
    std::remove(file.c_str());
    ASSERT_NE(sprite, nullptr);
    // The half-clear white has to come back as 255, 255, 255, 128, so colours are not multiplied
    // by alpha on loading.
    EXPECT_EQ(sprite->Pixels(), pixels);
    EXPECT_EQ(sprite->WorldSize(), (Vec2{1, 1}));
    EXPECT_EQ(Sprite::LoadPng(file), nullptr); // gone now
}

} // namespace
} // namespace bv
