/*
 * Turns one press into a switch, a move or nothing, depending on where it starts and how long it
 * lasts. PressBegan puts the figure hit into GameController::DragFigure, and the later phases
 * branch on whether that reference is set. It is shared with BoardCursor, which sets it itself and
 * calls TryPurFigureOnGrid directly. Release and OnDisable both put the figure back on its resting
 * layer and clear the reference.
 */
#include "core/DragFigure.h"

#include "core/BacklightFigure.h"
#include "core/Figure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"

namespace bv
{

namespace
{

constexpr float kSwipeHeightShare = 0.8f; // swipes count only in the top fifth of the screen

void SwitchFigures()
{
    if (GameHeader* header = GameHeader::instance.Get())
        header->SwitchFigures();
}

} // namespace

Vec2 DragFigure::TouchPosition() const
{
    const Camera* camera = Camera::Main();
    const Vec2 screen = Input::PressPosition();
    return camera ? camera->ScreenToWorldPoint(screen).XY() : screen;
}

void DragFigure::Start()
{
    // A screen 1920 pixels high gives 1536; both ends of a swipe have to lie above that.
    m_minHeightForSwipe = kSwipeHeightShare * static_cast<float>(Screen::Height());
}

void DragFigure::Update()
{
    const bool dragging = GameController::DragFigure.IsValid();
    if (Input::IsPressBegan())
        PressBegan();
    else if (Input::IsPressHeld() && dragging)
        PressHeld();
    else if (Input::IsPressEnded() && dragging)
        ReleaseFigure();
    else if (Input::IsPressEnded())
        PressEndedWithoutFigure();
}

void DragFigure::OnDisable()
{
    // A figure held while the game pauses goes back to its slot.
    if (Figure* figure = GameController::DragFigure.Get())
    {
        figure->SetSortingLayer("FigureGhost");
        figure->IsActive = false;
    }
    GameController::DragFigure.Reset();
}

void DragFigure::PressBegan()
{
    // Recorded before the early returns, because a press that picks up no figure may still turn
    // out to be a swipe.
    m_startTouchPosition = Input::PressPosition();
    Collider2D* hit = Physics2D::OverlapPoint(TouchPosition(), figureLayer);
    if (!hit)
        return;
    Figure* figure = hit->gameObject().GetComponent<Figure>();
    if (!figure || figure->IsDrawed())
        return;
    // Of the figures on the layer, only those in the current and the hold slot may be picked up.
    if (!GameController::CurrentFigure.Is(figure) && !GameController::HoldFigure.Is(figure))
        return;
    GameController::DragFigure = figure->RefAs<Figure>();
    figure->SetSortingLayer("Figure");
    m_pressedTime = Time::GameTime();
}

void DragFigure::PressHeld()
{
    Figure* figure = GameController::DragFigure.Get();
    if (Time::GameTime() - m_pressedTime < m_pickUpDelay)
        return;
    figure->IsActive = true;
    const Vec2 center = TouchPosition() + Vec2{0.0f, m_floatHeight};
    // The position is the figure's origin, not its middle. With the finger at (4, 3), a float
    // height of 1 and a vector to the centre of (0.5, 0.5), the middle goes to (4, 4) and the
    // origin to (3.5, 3.5).
    figure->transform().SetPosition(Vec3(center - figure->GetVectorToCenter(1.0f), 0.0f));

    const Vec2 figureCenter = figure->CenterOfFigure();
    const bool isHold = GameController::HoldFigure.Is(figure);
    const bool isCurrent = GameController::CurrentFigure.Is(figure);
    if ((isHold &&
         Vec2::Distance(figureCenter, FigureSpawner::CurrentFigurePosition()) < m_switchDistance) ||
        (isCurrent &&
         Vec2::Distance(figureCenter, FigureSpawner::HoldZonePosition()) < m_switchDistance))
        SwitchFigures();
}

void DragFigure::ReleaseFigure()
{
    // With the default times a release after 0.05 seconds switches, while one after 0.15 seconds
    // goes to TryPurFigureOnGrid, which turns away a figure that is not active yet.
    if (Time::GameTime() - m_pressedTime < m_tapTime)
        SwitchFigures();
    else
        TryPurFigureOnGrid();
    // Looked up only now, so that a reference cleared during the switch or the move is not used.
    if (Figure* figure = GameController::DragFigure.Get())
    {
        figure->SetSortingLayer("FigureGhost");
        figure->IsActive = false;
    }
    GameController::DragFigure.Reset();
}

void DragFigure::PressEndedWithoutFigure()
{
    const Vec2 end = Input::PressPosition();
    if (Vec2::Distance(end, m_startTouchPosition) > m_swipeDistance &&
        m_startTouchPosition.y > m_minHeightForSwipe && end.y > m_minHeightForSwipe)
        SwitchFigures();
}

void DragFigure::TryPurFigureOnGrid()
{
    Figure* figure = GameController::DragFigure.Get();
    Grid* grid = Grid::instance.Get();
    // Only a figure that has followed the finger has a ghost on the board; one released
    // during the pick-up delay would otherwise land where an earlier drag left its ghost.
    if (!figure || !grid || !figure->IsActive)
        return;
    BacklightFigure* ghost = figure->backlightFigure.Get();
    if (!ghost || !grid->CanIPutTheFigure(*figure))
        return;
    // The move is made with the ghost's rounded cells, not with the floating figure's own
    // position.
    grid->PlayerMove(ghost->GetBlockPositions());
}

} // namespace bv
