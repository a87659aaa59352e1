/*
 * Plays a board through injected keys, one engine frame for each key. WakeKeys has to come first,
 * since the first key may do no more than show the focus ring. MoveCursorTo and TraceWithCursor
 * then look the cursor up afresh on each call, so no pointer outlives a scene.
 */
#include "CursorKeys.h"

#include "core/BoardCursor.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/KeyFocus.h"

#include <gtest/gtest.h>

namespace bv::test
{

BoardCursor* FindCursor()
{
    for (const char* input : {"DragFigure", "DrawFigure", "DrawBlocks"})
        if (const Ref<GameObject> object = GameObject::Find(input))
            if (auto* cursor = object->GetComponent<BoardCursor>())
                return cursor;
    return nullptr;
}

void PressKey(Key key)
{
    Input::InjectKey(key);
    Engine::Step();
}

void WakeKeys()
{
    if (!KeyFocus::RingRect())
        PressKey(Key::Next); // only shows the ring, moves nothing
    // A focus placed before the board was lent goes to the board in the next pass.
    Engine::Step();
    ASSERT_TRUE(KeyFocus::RingRect().has_value());
    ASSERT_TRUE(KeyFocus::IsWorldFocused()) << "the board does not have the focus";
}

void MoveCursorTo(Vec2Int cell)
{
    BoardCursor* cursor = FindCursor();
    ASSERT_NE(cursor, nullptr);
    // The cell is read again after each key, and 64 keys are the limit, so a cursor that is held
    // back ends in the assertion below instead of an endless loop.
    for (int guard = 0; guard < 64 && !(cursor->Cell() == cell); ++guard)
    {
        const Vec2Int at = cursor->Cell();
        if (at.x != cell.x)
            PressKey(at.x < cell.x ? Key::East : Key::West);
        else
            PressKey(at.y < cell.y ? Key::Up : Key::Down);
    }
    ASSERT_EQ(cursor->Cell(), cell);
}

void TraceWithCursor(const std::vector<Vec2Int>& path)
{
    ASSERT_FALSE(path.empty());
    BoardCursor* cursor = FindCursor();
    ASSERT_NE(cursor, nullptr);
    if (cursor->IsTracing())
        PressKey(Key::Activate); // the pen up to travel
    MoveCursorTo(path.front());
    PressKey(Key::Activate);
    // Starts at 1 because the pen is already down on the first cell; a path of one cell is just
    // the Activate.
    for (size_t i = 1; i < path.size(); ++i)
    {
        const Vec2Int step{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
        // A repeated cell sums to 0 and a diagonal step to 2, and no single arrow makes either.
        ASSERT_EQ(std::abs(step.x) + std::abs(step.y), 1) << "not a neighbour: step " << i;
        PressKey(step.x > 0   ? Key::East
                 : step.x < 0 ? Key::West
                 : step.y > 0 ? Key::Up
                              : Key::Down);
    }
}

} // namespace bv::test
