/*
 * Builds the common parts of a scene out of game objects and components: sprites, UI rects and
 * texts first, then the camera, header, board background, slots and figure blocks of a game scene.
 * The bigger steps go through the small ones, so pictures are attached by AddSprite and UI objects
 * made by AddUi. Nothing is kept here between calls; results live in the created objects, and a
 * returned reference or Ref lets the caller adjust them further. The camera has to exist before
 * the game initializer, which stores a Ref to its controller.
 */
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/CameraController.h"
#include "core/DeathBlocksArea.h"
#include "core/Figure.h"
#include "core/FigureSpawner.h"
#include "core/GameHeader.h"
#include "core/GameInProgress.h"
#include "core/GameInitializer.h"
#include "core/HintEffectSquare.h"
#include "core/HoldZone.h"
#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "scenes/GameAids.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace bv
{

// The sprite may be null: AddHintMarker passes none and leaves the picture to be set later.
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

Text& AddEmptyLabel(const std::string& name, Transform* parent, const UIRect& rect, float size,
                    Color colour, bool bold, TextAlign align)
{
    Text& text = AddText(*AddUi(name, parent, rect), "", size, colour, bold);
    text.align = align;
    text.minFontSize = size * 0.5f;
    text.raycastTarget = false;
    return text;
}

// Anchor and pivot are both the middle of the top edge, so a position of {0, 0} centres the rect
// against its parent's top edge.
UIRect TopRect(Vec2 position, Vec2 size)
{
    UIRect r;
    r.anchor = {0.5f, 1.0f};
    r.pivot = {0.5f, 1.0f};
    r.position = position;
    r.size = size;
    return r;
}

UIRect StretchedRect()
{
    UIRect r;
    r.stretch = true;
    return r;
}

// Using one point as both anchor and pivot keeps the rect flush at position {0, 0}: anchor {1, 1}
// puts its corner in the parent's corner, and {0.5, 1} gives the same result as TopRect.
UIRect AnchoredRect(Vec2 anchor, Vec2 position, Vec2 size)
{
    UIRect r;
    r.anchor = anchor;
    r.pivot = anchor;
    r.position = position;
    r.size = size;
    return r;
}

void AddBoardLayers(const GameLayers& layers)
{
    // AddSprite picks layers by these strings, so a name changed here must change in every call
    // that uses it.
    for (const char* layer : {"Board", "Cells", "FigureGhost", "Figure"})
        SortingLayers::Add(layer);
    // Pairs with the death layer are left as they are, because thrown cells still have to meet the
    // trigger made by AddDeathArea.
    Physics2D::IgnoreLayerCollision(layers.cell, layers.cell);
    Physics2D::IgnoreLayerCollision(layers.cell, layers.figure);
    Physics2D::IgnoreLayerCollision(layers.figure, layers.figure);
}

CameraController& AddBoardCamera(const BoardFraming& framing)
{
    Ref<GameObject> object = GameObject::Create("Main Camera");
    object->AddComponent<Camera>().backgroundColor = art::kBackground;
    auto& fit = object->AddComponent<CameraController>();
    fit.m_gridColumns = framing.columns;
    fit.m_gridRows = framing.rows;
    fit.m_xDeltaSize = framing.xDelta;
    fit.m_yDeltaSize = framing.yDelta;
    fit.m_topPadding = framing.topPadding;
    fit.m_bottomPadding = framing.bottomPadding;
    fit.m_sidePadding = framing.sidePadding;
    return fit;
}

// AddGameController calls this after adding the game's own controller, so the initializer and
// GameInProgress sit beside it on the same object.
void AddGameInitializer(GameObject& controller, GameName game, CameraController& camera)
{
    auto& initializer = controller.AddComponent<GameInitializer>();
    initializer.m_gameName = game;
    initializer.m_cameraController = camera.RefAs<CameraController>();
    controller.AddComponent<GameInProgress>();
}

void AddGameHeader()
{
    Ref<GameObject> header = GameObject::Create("GameHeader");
    auto& gameHeader = header->AddComponent<GameHeader>();
    gameHeader.m_holdZone = header->AddComponent<HoldZone>().RefAs<HoldZone>();
}

void AddDeathArea(float x, float y, int layer)
{
    Ref<GameObject> death = GameObject::Create("DeathBlocksArea");
    death->SetLayer(layer);
    death->transform().SetPosition({x, y, 0.0f});
    auto& area = death->AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    // Centred on the object: with x 3.5 and y -14 the trigger spans x from -26.5 to 33.5 and y
    // from -15 to -13, wide enough for cells that fly off sideways.
    area.size = {60.0f, 2.0f};
    death->AddComponent<DeathBlocksArea>();
}

void AddBoardBackground(Vec2 centre, Vec2 size, int order)
{
    Ref<GameObject> back = GameObject::Create("BoardBackground");
    back->transform().SetPosition({centre.x, centre.y, 1.0f});
    // The picture is drawn at its final pixel size; the cast drops any fraction, so it can come
    // out up to a pixel short of the asked size.
    const int w = static_cast<int>(size.x * art::kPixelsPerUnit);
    const int h = static_cast<int>(size.y * art::kPixelsPerUnit);
    AddSprite(*back, art::RoundedRect(w, h, 24, art::kBoardBackground), "Board", order);
}

// The zone object is created even when there is no panel, since the spawner needs its position
// either way. The panel is a child, so it moves with the zone.
Ref<GameObject> MakeSlotZone(const std::string& name, Vec2 at, float panelSize, int cornerRadius)
{
    Ref<GameObject> zone = GameObject::Create(name);
    zone->transform().SetPosition({at.x, at.y, 0.0f});
    if (panelSize > 0.0f)
    {
        Ref<GameObject> panel = GameObject::Create(name + "_Panel", &zone->transform());
        panel->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        const int pixels = static_cast<int>(panelSize * art::kPixelsPerUnit);
        AddSprite(*panel, art::RoundedRect(pixels, pixels, cornerRadius, art::kPanelColor),
                  "Board");
    }
    return zone;
}

// Assumes the first column centre is at x 0, and measures the current slot down from y 0, not from
// `top`. With width 7, top 8 and the default layout, current is {3.5, -2.7}, hold {0.9, 9.9} and
// next {6.1, 9.9}.
SlotZones SlotZonesAround(float width, float top, const SlotLayout& layout)
{
    return {.current = {width / 2.0f, -layout.currentBelow},
            .hold = {layout.headerInset, top + layout.headerAbove},
            .next = {width - layout.headerInset, top + layout.headerAbove}};
}

// Calls `picture` three times, each shade being derived from the base colour, so the highlight
// doesn't build on the second picture's lightening.
void DressFigure(Figure& figure, Color colour,
                 const std::function<std::shared_ptr<Sprite>(Color)>& picture, float highlight,
                 const SlotScales& scales)
{
    // The second picture tells the cells of a placed figure apart from their neighbours.
    constexpr float kSecondLighten = 0.12f;
    figure.m_sprite1 = picture(colour);
    figure.m_sprite2 = picture(art::Lighter(colour, kSecondLighten));
    figure.m_highlightSprite = picture(art::Lighter(colour, highlight));
    figure.m_currentFigureScaleFactor = scales.current;
    figure.m_nextFigureScaleFactor = scales.next;
    figure.m_holdFigureScaleFactor = scales.hold;
}

void AddSlotZones(FigureSpawner& spawner, const SlotZones& zones, const SlotPanels& panels)
{
    spawner.m_currentFigureZone =
        MakeSlotZone("CurrentFigureZone", zones.current, panels.current, panels.cornerRadius);
    spawner.m_nextFigureZone =
        MakeSlotZone("NextFigureZone", zones.next, panels.slot, panels.cornerRadius);
    spawner.m_holdFigureZone =
        MakeSlotZone("HoldFigureZone", zones.hold, panels.slot, panels.cornerRadius);
}

HintEffectSquare& AddHintMarker(GameObject& cell)
{
    Ref<GameObject> hint = GameObject::Create("HintEffectSquare", &cell.transform());
    // Slightly nearer than the cell, and one sorting order above sprites left at the default 0, so
    // the marker shows over the cell's picture.
    hint->transform().SetLocalPosition({0.0f, 0.0f, -0.001f});
    AddSprite(*hint, nullptr, "Cells", 1).color = Color::Clear();
    auto& marker = hint->AddComponent<HintEffectSquare>();
    AddHintMarkerAnimation(*hint);
    return marker;
}

// Creates one block per position while tracking the lowest and highest centres, then fits a single
// collider around them all. A repeated position gets a second block but doesn't change the box.
void AddFigureBlocks(GameObject& figure, std::span<const Vec2> positions,
                     const std::shared_ptr<Sprite>& picture, Vec2 cellSize, float margin)
{
    // front() on an empty span is undefined; a figure without positions gets neither blocks nor a
    // collider.
    if (positions.empty())
        return;
    // Starting from the first position instead of zero keeps the box tight when no block is near
    // the figure's origin.
    Vec2 low = positions.front();
    Vec2 high = low;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const Vec2 at = positions[i];
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
        Ref<GameObject> block = GameObject::Create(fmt::format("Block_{}", i), &figure.transform());
        block->transform().SetLocalPosition({at.x, at.y});
        AddSprite(*block, picture, "FigureGhost");
    }
    auto& box = figure.AddComponent<BoxCollider2D>();
    box.offset = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f};
    // The bounds run between cell centres, so one cell size adds the missing half cell at each
    // end, and the margin is likewise split between both sides. Centres from {0, 0} to {2, 1} with
    // unit cells and margin 0.4 give offset {1, 0.5} and size {3.4, 2.4}.
    box.size = {high.x - low.x + cellSize.x + margin, high.y - low.y + cellSize.y + margin};
}

// Turns grid points into local positions one to one, so block order and names follow `points`.
void AddFigureBlocks(GameObject& figure, std::span<const Vec2Int> points,
                     const std::shared_ptr<Sprite>& picture, float margin)
{
    std::vector<Vec2> positions;
    positions.reserve(points.size());
    for (const Vec2Int p : points)
        positions.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    AddFigureBlocks(figure, positions, picture, {1.0f, 1.0f}, margin);
}

} // namespace bv
