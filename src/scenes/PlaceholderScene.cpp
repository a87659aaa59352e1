/*
 * Builds a demo scene in which a button click updates a counter, moves a progress bar and makes
 * one block of the board's bottom row jump. BuildPlaceholderScene registers the sorting layers,
 * places the camera, creates the PlaceholderDemo component and then passes it to BuildBoard and
 * BuildUi. BuildBoard fills its list of jumping blocks, BuildUi its counter and bar, and the
 * button's listener leads back to OnClick. From there a click runs through the text, the bar and
 * the Jump routine, with the click count as the state that ties them together.
 */
#include "scenes/PlaceholderScene.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"

#include <fmt/format.h>

#include <vector>

namespace bv
{

namespace
{

// Tuning.
constexpr int kColumns = 6;
// Also the length of kBoard, so a change here needs as many strings there, each with at least
// kColumns characters, since BuildBoard reads kBoard[y][x] unchecked.
constexpr int kRows = 6;
constexpr float kCameraSize = 6.0f;
constexpr float kJumpHeight = 0.8f;
constexpr float kJumpSeconds = 0.4f;
constexpr int kHexCount = 6;
constexpr float kHexScale = 0.6f;
constexpr float kHexRowY = -1.25f;
// Both the bar's maximum and the cycle length in OnClick come from this value, which keeps the two
// in step.
constexpr int kClicksToFill = 10;
// Which cells hold blocks at the start, bottom row first: a digit is a palette colour.
constexpr const char* kBoard[kRows] = {
    "012345", "61.20.", "..5...", "......", "......", "......",
};

// Holds what a click changes. The references are filled in after the component is created, and
// OnClick checks each before use, so a part that is gone is skipped.
class PlaceholderDemo : public Behaviour<PlaceholderDemo>
{
public:
    // Stored from left to right, so an index here is also the block's column.
    std::vector<Ref<SpriteRenderer>> jumpers; // the bottom row, jumping in turn
    Ref<Text> counter;
    Ref<Slider> progress; // fills up over kClicksToFill clicks

    // The count goes up first, so the rest works with a number that starts at 1.
    void OnClick()
    {
        ++m_clicks;
        if (Text* text = counter.Get())
            text->SetText(fmt::format("Clicked {} {}", m_clicks, m_clicks == 1 ? "time" : "times"));
        // The remainder is taken over kClicksToFill + 1 so that the full bar is shown once: click
        // 10 gives 10, click 11 gives 0, click 12 gives 1.
        if (Slider* bar = progress.Get())
            bar->SetValue(static_cast<float>(m_clicks % (kClicksToFill + 1)));
        // Also keeps the remainder below from dividing by zero.
        if (jumpers.empty())
            return;
        // Click 1 picks block 0, click 6 picks block 5 and click 7 starts over at block 0.
        const size_t index = static_cast<size_t>(m_clicks - 1) % jumpers.size();
        if (SpriteRenderer* block = jumpers[index].Get())
        {
            // Adding the click count changes the colour on each round: block 0 gets palette index
            // 1 on click 1 and 7 on click 7.
            block->sprite = art::Block(art::PaletteColor(static_cast<int>(index) + m_clicks));
            StartRoutine(Jump(jumpers[index]));
        }
    }

private:
    // Moves the block along a parabola, one step per frame. It takes the Ref by value, so the
    // routine owns its copy for as long as it is suspended.
    Routine Jump(Ref<SpriteRenderer> block)
    {
        const float homeY = 0.0f; // the bottom row
        for (float t = 0.0f; t < kJumpSeconds; t += Time::DeltaTime())
        {
            // Looked up again on each pass, because the block may have gone while the routine
            // waited for the frame.
            SpriteRenderer* renderer = block.Get();
            if (!renderer)
                co_return;
            const float k = t / kJumpSeconds;
            Vec3 p = renderer->transform().LocalPosition();
            // 4k(1 - k) is 0 at both ends and 1 halfway: k = 0.25 lifts the block by 0.6, k = 0.5
            // by the full 0.8. Only y is written, so x and z stay as they are.
            p.y = homeY + 4.0f * k * (1.0f - k) * kJumpHeight;
            renderer->transform().SetLocalPosition(p);
            co_await Wait::NextFrame();
        }
        // The last pass of the loop has k below 1, which leaves the block slightly in the air;
        // this puts it back exactly on its row.
        if (SpriteRenderer* renderer = block.Get())
        {
            Vec3 p = renderer->transform().LocalPosition();
            p.y = homeY;
            renderer->transform().SetLocalPosition(p);
        }
    }

    int m_clicks = 0;
};

SpriteRenderer& AddSprite(const std::string& name, Transform* parent, Vec3 position,
                          std::shared_ptr<Sprite> sprite, const std::string& layer, int order = 0)
{
    Ref<GameObject> object = GameObject::Create(name, parent);
    object->transform().SetLocalPosition(position);
    auto& renderer = object->AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingLayer = layer;
    renderer.sortingOrder = order;
    return renderer;
}

void BuildBoard(PlaceholderDemo& demo)
{
    Ref<GameObject> board = GameObject::Create("Board");
    Transform* root = &board->transform();
    // Width and height both come from kColumns, which fits because the board is square. Cells are
    // centred on whole numbers, so 6.3 units leave a rim of 0.15 on each side.
    const float side = static_cast<float>(kColumns) + 0.3f;
    const int backPixels = static_cast<int>(side * art::kPixelsPerUnit);
    // Order -1 puts the panel under the cells, which share its layer at order 0.
    AddSprite("Background", root, {(kColumns - 1) * 0.5f, (kRows - 1) * 0.5f, 1.0f},
              art::RoundedRect(backPixels, backPixels, 24, art::kBoardBackground), "Board", -1);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
        {
            const Vec3 at{static_cast<float>(x), static_cast<float>(y)};
            AddSprite(fmt::format("Cell_{}_{}", x, y), root, at, art::EmptyCell(), "Board");
            const char mark = kBoard[y][x];
            // Any mark that isn't a digit leaves the cell empty.
            if (mark < '0' || mark > '9')
                continue;
            auto& block = AddSprite(fmt::format("Block_{}_{}", x, y), root, at,
                                    art::Block(art::PaletteColor(mark - '0')), "Blocks");
            // Jump brings a block back to y = 0, so only blocks of this row may join the list.
            if (y == 0)
                demo.jumpers.push_back(block.RefAs<SpriteRenderer>());
        }
    // A drop preview over the empty cells.
    for (const Vec2Int cell : {Vec2Int{2, 3}, Vec2Int{3, 3}, Vec2Int{3, 4}, Vec2Int{4, 3}})
        AddSprite("Ghost", root, {static_cast<float>(cell.x), static_cast<float>(cell.y)},
                  art::Ghost(art::PaletteColor(4)), "Blocks", 1);

    // A strip of the hexagonal pieces under the board, columns interlocking.
    Ref<GameObject> hexes = GameObject::Create("Hexes");
    hexes->transform().SetLocalScale(kHexScale);
    const float xDelta = 0.866025f;
    // Positions under this parent are shrunk by kHexScale, so the board's centre is divided by it
    // first: 2.5 / 0.6 = 4.167, less half the strip, 2.165, gives 2.002. After scaling, the strip
    // runs from about 1.2 to 3.8, centred on 2.5.
    const float startX = (kColumns - 1) * 0.5f / kHexScale - (kHexCount - 1) * xDelta * 0.5f;
    hexes->transform().SetLocalPosition({0.0f, kHexRowY});
    for (int i = 0; i < kHexCount; ++i)
    {
        const Vec3 at{startX + i * xDelta, i % 2 == 1 ? -0.5f : 0.0f};
        AddSprite("HexCell", &hexes->transform(), at, art::HexagonEmptyCell(), "Board");
        // Columns 2 and 5 stay empty cells; 0, 1, 3 and 4 get palette colours 2, 3, 5 and 6.
        if (i % 3 != 2)
            AddSprite("Hex", &hexes->transform(), at, art::Hexagon(art::PaletteColor(i + 2)),
                      "Blocks");
    }
}

void BuildUi(PlaceholderDemo& demo)
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    UIRect full;
    full.stretch = true;
    canvas->AddComponentInstance(std::make_shared<UIRect>(full));
    Transform* root = &canvas->transform();

    UIRect titleRect;
    titleRect.anchor = {0.5f, 1.0f};
    titleRect.pivot = {0.5f, 1.0f};
    titleRect.position = {0.0f, -90.0f};
    titleRect.size = {1000.0f, 150.0f};
    AddText(*AddUi("txt_title", root, titleRect), "Brickvale", 120.0f, art::kText, true);

    UIRect subtitleRect = titleRect;
    // The copy keeps the top anchor and pivot. The title starts 90 below the top and is 150 high,
    // so the subtitle begins right under it at 240.
    subtitleRect.position = {0.0f, -240.0f};
    subtitleRect.size = {1000.0f, 80.0f};
    AddText(*AddUi("txt_subtitle", root, subtitleRect), "The engine is running", 48.0f,
            art::kTextDim, false);

    UIRect counterRect;
    counterRect.anchor = {0.5f, 0.0f};
    counterRect.position = {0.0f, 300.0f};
    counterRect.size = {1000.0f, 90.0f};
    demo.counter = AddText(*AddUi("txt_counter", root, counterRect), "Clicked 0 times", 56.0f,
                           art::kText, false)
                       .RefAs<Text>();

    // A bar that fills with the clicks.
    UIRect barRect;
    barRect.anchor = {0.5f, 0.0f};
    barRect.position = {0.0f, 222.0f};
    barRect.size = {520.0f, 22.0f};
    Ref<GameObject> bar = AddUi("sld_progress", root, barRect);
    auto& track = bar->AddComponent<Image>();
    track.color = art::kPanelColor;
    // Half the bar's height of 22, which makes the ends fully round.
    track.cornerRadius = 11.0f;
    UIRect fillRect;
    fillRect.stretch = true;
    Ref<GameObject> fillObject = AddUi("Fill", &bar->transform(), fillRect);
    auto& fill = fillObject->AddComponent<Image>();
    fill.color = art::kPositive;
    fill.cornerRadius = 11.0f;
    auto& slider = bar->AddComponent<Slider>();
    slider.maxValue = static_cast<float>(kClicksToFill);
    slider.fill = fill.RefAs<Image>();
    slider.SetValueWithoutNotify(0.0f);
    demo.progress = slider.RefAs<Slider>();

    UIRect buttonRect;
    buttonRect.anchor = {0.5f, 0.0f};
    buttonRect.position = {0.0f, 100.0f};
    buttonRect.size = {440.0f, 150.0f};
    Ref<GameObject> button = AddUi("btn_ok", root, buttonRect);
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = art::kAccent;
    auto& clicks = button->AddComponent<Button>();
    // The listener keeps a Ref, not the reference itself, so a click after the demo is gone does
    // nothing.
    Ref<PlaceholderDemo> target = demo.RefAs<PlaceholderDemo>();
    clicks.AddListener(
        [target]
        {
            if (PlaceholderDemo* d = target.Get())
                d->OnClick();
        });
    UIRect labelRect;
    labelRect.stretch = true;
    labelRect.position = {0.0f, 0.0f};
    Ref<GameObject> label = AddUi("Label", &button->transform(), labelRect);
    label->transform().SetLocalPosition({0.0f, 4.0f}); // centred on the face above the lip
    AddText(*label, "OK", 64.0f, Color::White(), true);
}

} // namespace

void BuildPlaceholderScene(Scene& /*scene*/)
{
    // A block and its cell share position and order 0, so the layer is what tells them apart in
    // sorting.
    SortingLayers::Add("Board");
    SortingLayers::Add("Blocks");

    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Looks at (2.5, 1.9), 0.6 below the board's middle, which moves the board up and leaves room
    // for the hexagon strip.
    cameraObject->transform().SetLocalPosition({(kColumns - 1) * 0.5f, (kRows - 1) * 0.5f - 0.6f});
    auto& camera = cameraObject->AddComponent<Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = art::kBackground;

    Ref<GameObject> demoObject = GameObject::Create("Placeholder");
    auto& demo = demoObject->AddComponent<PlaceholderDemo>();
    BuildBoard(demo);
    BuildUi(demo);
}

} // namespace bv
