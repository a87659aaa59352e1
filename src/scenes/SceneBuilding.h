#pragma once
// Small steps every scene builder takes: sprites on objects, UI objects with their rect,
// texts, and rects hanging from the top of the screen. And the steps every game scene takes
// around its own board and figures.
#include "core/BoardCursor.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/GameName.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace bv
{

class CameraController;
class Figure;
class FigureSpawner;
class HintEffectSquare;

SpriteRenderer& AddSprite(GameObject& object, std::shared_ptr<Sprite> sprite,
                          const std::string& layer, int order = 0);
Ref<GameObject> AddUi(const std::string& name, Transform* parent, UIRect layout);
Text& AddText(GameObject& object, const std::string& text, float size, Color color, bool bold);
/// An empty text on its own object that its owner fills later; it shrinks to half its size for
/// a long text and lets presses through to the card or row under it.
Text& AddEmptyLabel(const std::string& name, Transform* parent, const UIRect& rect, float size,
                    Color colour, bool bold, TextAlign align);
UIRect TopRect(Vec2 position, Vec2 size);
/// A rect filling its parent.
UIRect StretchedRect();
/// A rect of `size` pinned by its own `anchor` point to the same point of its parent.
UIRect AnchoredRect(Vec2 anchor, Vec2 position, Vec2 size);

// ---- Game scenes ------------------------------------------------------------------------

/// The physics layers of a game scene.
struct GameLayers
{
    int cell = 8;
    int figure = 9;
    int death = 10;
    int overlay = 11; // taps on the header's closed slots
};

/// The sorting layers of a board, and thrown cells flying free of the board and the figures.
void AddBoardLayers(const GameLayers& layers);

/// How the camera frames the board: shares of the screen height kept free above and below,
/// world units beside it, and the distance between neighbouring cell centres.
struct BoardFraming
{
    int columns = 8;
    int rows = 8;
    float topPadding = 0.24f;
    float bottomPadding = 0.2f;
    float sidePadding = 1.0f;
    float xDelta = 1.0f;
    float yDelta = 1.0f;
};

/// "Main Camera" fitting the board.
CameraController& AddBoardCamera(const BoardFraming& framing);

/// "GameController" with the game's controller and its start sequence.
template <class Controller> Controller& AddGameController(GameName game, CameraController& camera);
void AddGameInitializer(GameObject& controller, GameName game, CameraController& camera);

/// The scene's input on a child of "Inputs", the object pausing switches off.
template <class Input> Input& AddGameInput(const std::string& name)
{
    Ref<GameObject> inputs = GameObject::Create("Inputs");
    Ref<GameObject> input = GameObject::Create(name, &inputs->transform());
    // Keys and pads play through the same input; the cursor goes first so that a press that
    // takes over from the keys finds the board as the keys left it.
    input->AddComponent<BoardCursor>();
    return input->AddComponent<Input>();
}

/// "GameHeader" with its hold zone.
void AddGameHeader();

/// The trigger out of view below the board where the thrown cells end.
void AddDeathArea(float x, float y, int layer);

/// A rounded board background of `size` world units centred at `centre` (depth 1).
void AddBoardBackground(Vec2 centre, Vec2 size, int order = 0);

/// An empty slot object for figures at `at`; with a rounded panel of `panelSize` world units
/// behind it when that is above 0.
Ref<GameObject> MakeSlotZone(const std::string& name, Vec2 at, float panelSize,
                             int cornerRadius = 28);

/// World centres of a spawner's three slots.
struct SlotZones
{
    Vec2 current;
    Vec2 hold;
    Vec2 next;
};

/// Where the slots sit around a board, world units: the current one under the middle, hold
/// and next above the top, in from the ends.
struct SlotLayout
{
    float currentBelow = 2.7f;
    float headerAbove = 1.9f;
    float headerInset = 0.9f;
};

/// The slots of a board whose first and last column centres are `width` apart and whose top
/// edge the header measures from is at `top`.
[[nodiscard]] SlotZones SlotZonesAround(float width, float top, const SlotLayout& layout);

/// How big a figure is drawn in each slot, as shares of its size on the board.
struct SlotScales
{
    float current = 0.75f;
    float next = 0.55f;
    float hold = 0.55f;
};

/// A figure template's pictures drawn by `picture` in `colour`: its own, a slightly lighter
/// second one, and the traced one `highlight` lighter; and its sizes in the slots.
void DressFigure(Figure& figure, Color colour,
                 const std::function<std::shared_ptr<Sprite>(Color)>& picture, float highlight,
                 const SlotScales& scales);

/// Sides of the panels behind the slots (0: none), world units.
struct SlotPanels
{
    float current = 0.0f;
    float slot = 2.9f; // hold and next
    int cornerRadius = 28;
};

/// Gives the spawner its current, next and hold slots at `zones`.
void AddSlotZones(FigureSpawner& spawner, const SlotZones& zones, const SlotPanels& panels);

/// A cell template's hint marker: a hidden picture over the cell that the hint lights up.
HintEffectSquare& AddHintMarker(GameObject& cell);

/// A square board of `columns` x `rows` cells (cell [x, y] at world (x, y)) on its rounded
/// background (drawn at `backgroundOrder`), with the trigger at `deathY` below it.
struct SquareBoard
{
    int columns = 8;
    int rows = 8;
    float fallInterval = 0.01f;
    float deathY = -14.0f;
    int deathLayer = 10;
    int backgroundOrder = 0;
};
template <class GridType>
GridType& AddSquareBoard(const SquareBoard& board, Ref<GameObject> cellTemplate);

/// The blocks of a figure template at `positions` (local, world units), each showing
/// `picture`, and a tap box around them `margin` wider than the cells of `cellSize`.
void AddFigureBlocks(GameObject& figure, std::span<const Vec2> positions,
                     const std::shared_ptr<Sprite>& picture, Vec2 cellSize, float margin);
/// The same on a square board, whose cells are one world unit apart.
void AddFigureBlocks(GameObject& figure, std::span<const Vec2Int> points,
                     const std::shared_ptr<Sprite>& picture, float margin);

template <class GridType>
GridType& AddSquareBoard(const SquareBoard& board, Ref<GameObject> cellTemplate)
{
    const Vec2 centre{(board.columns - 1) / 2.0f, (board.rows - 1) / 2.0f};
    AddBoardBackground(centre, {board.columns + 0.3f, board.rows + 0.3f}, board.backgroundOrder);
    Ref<GameObject> object = GameObject::Create("Grid");
    auto& grid = object->AddComponent<GridType>();
    grid.m_columns = board.columns;
    grid.m_rows = board.rows;
    grid.m_fallInterval = board.fallInterval;
    grid.m_cellTemplate = std::move(cellTemplate);
    AddDeathArea(centre.x, board.deathY, board.deathLayer);
    return grid;
}

template <class Controller> Controller& AddGameController(GameName game, CameraController& camera)
{
    Ref<GameObject> object = GameObject::Create("GameController");
    auto& controller = object->AddComponent<Controller>();
    AddGameInitializer(*object, game, camera);
    return controller;
}

} // namespace bv
