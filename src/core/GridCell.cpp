/*
 * Keeps one board cell's state together with the tag and sprite that show it, and moves the cell
 * about. SetGridCoordinates changes its entry in the grid at once, and MoveTo then slides the
 * object there with its collider off. The end of the slide switches the collider on again, and for
 * the top right cell it also tells the grid that movement is over. FallDown instead hands the cell
 * to physics.
 */
#include "core/GridCell.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCellMover.h"
#include "core/HintEffectSquare.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"

#include <utility>

namespace bv
{

namespace
{
/// The figure whose blocks are being put on the board: the dragged one, else the current.
Figure* PlacedFigure()
{
    if (Figure* dragged = GameController::DragFigure.Get())
        return dragged;
    return GameController::CurrentFigure.Get();
}
} // namespace

const char* GridCellTag(GridCellState state)
{
    switch (state)
    {
    case GridCellState::Empty:
        return "Empty";
    case GridCellState::Drawed:
        return "Drawed";
    case GridCellState::Full:
    // Gold shares the tag of a full cell, so the board's tag checks treat both as filled.
    case GridCellState::Gold:
        return "Full";
    }
    // Reached only by a value outside the enumeration.
    return "Empty";
}

// Only settings are copied. The mover and the grid coordinates are left out, so a copy does not
// lay claim to the place of the cell it was made from.
GridCell::GridCell(const GridCell& o)
    : Behaviour<GridCell>(o), m_emptyState(o.m_emptyState), m_speedMovement(o.m_speedMovement),
      m_delayBeforeMovement(o.m_delayBeforeMovement), m_hintEffect(o.m_hintEffect)
{
}

// Defined here, where GridCellMover is a complete type, as deleting it through a unique_ptr
// requires.
GridCell::~GridCell() = default;

void GridCell::OnCloned(const CloneMap& map)
{
    m_hintEffect = map.Remap(m_hintEffect);
}

void GridCell::OnEnable()
{
    cellMover = MakeMover();
}

std::unique_ptr<GridCellMover> GridCell::MakeMover()
{
    auto mover =
        std::make_unique<GridCellMover>(transform(), m_speedMovement, m_delayBeforeMovement);
    mover->StopMovementEvent.Subscribe(this, &GridCell::OnStopMovement);
    return mover;
}

void GridCell::OnDisable()
{
    // Routines are already stopped; the mover goes with its subscription.
    cellMover.reset();
}

SpriteRenderer* GridCell::Renderer() const
{
    return gameObject().GetComponent<SpriteRenderer>();
}

std::shared_ptr<Sprite> GridCell::MySprite() const
{
    SpriteRenderer* renderer = Renderer();
    return renderer ? renderer->sprite : nullptr;
}

void GridCell::SetMySprite(std::shared_ptr<Sprite> sprite)
{
    if (SpriteRenderer* renderer = Renderer())
        renderer->sprite = std::move(sprite);
}

Collider2D* GridCell::Collider() const
{
    return gameObject().GetComponent<Collider2D>();
}

Rigidbody2D* GridCell::Body() const
{
    return gameObject().GetComponent<Rigidbody2D>();
}

void GridCell::SetGridCoordinates(int x, int y)
{
    Grid* grid = Grid::instance.Get();
    if (grid && m_gridCoordinates)
    {
        const Vec2Int old = *m_gridCoordinates;
        // The old entry is emptied only while it still holds this cell; another one may have moved
        // in since and must stay.
        if (grid->GetCell(old.x, old.y) == this)
            grid->SetCell(old.x, old.y, nullptr);
    }
    m_gridCoordinates = Vec2Int{x, y};
    if (grid)
        grid->SetCell(x, y, RefAs<GridCell>());
}

bool GridCell::IsAtRestOnBoard() const
{
    const Grid* grid = Grid::instance.Get();
    if (!grid || !m_gridCoordinates || IsMovingToTarget())
        return false;
    const Rigidbody2D* body = Body();
    if (body && body->Type() == BodyType::Dynamic)
        return false;
    // A cell of a cleared row keeps its coordinates, but its entry is empty or holds another cell,
    // so it is not at rest on the board.
    return grid->GetCell(m_gridCoordinates->x, m_gridCoordinates->y) == this;
}

void GridCell::MoveTo(float x, float y)
{
    if (Collider2D* collider = Collider())
        collider->SetEnabled(false);
    // The mover exists only between enabling and disabling, so a move asked for outside that time
    // makes its own.
    if (!cellMover)
        cellMover = MakeMover();
    // A newer target replaces the one still being approached.
    StopRoutine(m_movement);
    m_movement = StartRoutine(cellMover->MoveTo({x, y}));
}

void GridCell::OnStopMovement()
{
    if (Collider2D* collider = Collider())
        collider->SetEnabled(true);
    const Grid* grid = Grid::instance.Get();
    // One cell speaks for the whole board, or the event would be raised once per cell. On a 10 by
    // 10 board it is [9, 9], which after a clear belongs to a newly made row. The coordinates are
    // those of the target, set when the move began.
    if (grid && m_gridCoordinates &&
        *m_gridCoordinates == Vec2Int{grid->Columns() - 1, grid->Rows() - 1})
        StopGridEvent.SafeInvoke();
}

void GridCell::SetTagAndState(GridCellState state)
{
    gameObject().SetTag(GridCellTag(state));
    State = state;
}

void GridCell::SetState(GridCellState state)
{
    switch (state)
    {
    case GridCellState::Empty:
        SetEmptyState();
        break;
    case GridCellState::Full:
        SetFullState();
        break;
    case GridCellState::Drawed:
        SetDrawedState();
        break;
    case GridCellState::Gold:
        // Gold is a full cell with a mark; the mark is set second because SetFullState writes
        // State itself.
        SetFullState();
        State = GridCellState::Gold;
        IsGold = true;
        break;
    }
}

void GridCell::SetEmptyState()
{
    SetTagAndState(GridCellState::Empty);
    SetMySprite(m_emptyState);
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->SetVisible(true);
}

void GridCell::SetDrawedState()
{
    SetTagAndState(GridCellState::Drawed);
    // Tracing concerns the current figure only, so a dragged one is not considered; without a
    // current figure the sprite stays.
    if (Figure* figure = GameController::CurrentFigure.Get())
        SetMySprite(figure->HighlightSprite());
    if (SpriteRenderer* renderer = Renderer())
        renderer->color = Color::White();
}

void GridCell::SetFullState()
{
    SetTagAndState(GridCellState::Full);
    // With no figure in play the cell still becomes full but keeps the sprite it had.
    if (Figure* figure = PlacedFigure())
        SetMySprite(figure->RandomSprite());
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->SetVisible(false);
}

void GridCell::FallDown()
{
    // Ends a slide in progress, which would otherwise go on setting the position against the
    // physics below.
    StopAllRoutines();
    // A cell stopped half-way has its collider off; it must reach the death area.
    if (Collider2D* collider = Collider())
        collider->SetEnabled(true);
    if (Rigidbody2D* body = Body())
    {
        // Comes before the impulses, because a kinematic body does not react to them.
        body->SetKinematic(false);
        body->AddTorqueImpulse(Random::Range(-0.3f, 0.3f));
        // The upward part is fixed and the sideways part random, so cells hop up first and scatter
        // to both sides as they fall.
        body->AddImpulse({Random::Range(-1.0f, 1.0f), 1.8f});
    }
    if (SpriteRenderer* renderer = Renderer())
        renderer->sortingLayer = "Figure";
}

void GridCell::ShowTutorialBlink(bool on)
{
    // Like the hint calls below, this is passed on to the cell's effect object and does nothing
    // when the cell has none.
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->SetBlink(on);
}

void GridCell::SetHintSprite(std::shared_ptr<Sprite> sprite)
{
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->SetSprite(std::move(sprite));
}

void GridCell::SetHintAlfa(float alpha)
{
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->SetAlpha(alpha);
}

void GridCell::ShowHint()
{
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->ShowHint();
}

void GridCell::FadeHint()
{
    if (HintEffectSquare* hint = m_hintEffect.Get())
        hint->FadeHint();
}

} // namespace bv
