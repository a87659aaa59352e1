/*
 * Watches for idle time and lights up a place where a figure fits. In each unpaused frame Update
 * first refreshes the last-press time, then asks CanShowHint, and the answer decides between
 * searching, showing and hiding, so a press takes the markers down in the same frame. The steps
 * share m_avaliableCells: FindPlace fills it, ShowMarkers reads it, and HideMarkers fades those
 * cells and empties it, which lets a later search start afresh.
 */
#include "core/Hint.h"

#include "core/DrawFigure.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "services/Settings.h"

namespace bv
{

namespace
{

float Now()
{
    return static_cast<float>(Time::GameTime());
}

GridCell* CellAt(Vec2 position)
{
    const Grid* grid = Grid::instance.Get();
    return grid ? grid->GetCell(static_cast<int>(position.x), static_cast<int>(position.y))
                : nullptr;
}

} // namespace

void Hint::Awake()
{
    instance = RefAs<Hint>();
}

void Hint::OnEnable()
{
    if (!Settings::ShowHint())
    {
        SetEnabled(false);
        return;
    }
    if (!m_drawFigure)
        if (const GameObject* inputs = GameObject::Find("Inputs").Get())
            if (DrawFigure* draw = inputs->GetComponentInChildren<DrawFigure>(true))
                m_drawFigure = draw->RefAs<DrawFigure>();
    GameController::ChangePauseStateEvent.Subscribe(this, &Hint::OnChangePauseState);
}

void Hint::OnDisable()
{
    GameController::ChangePauseStateEvent.Unsubscribe(this, &Hint::OnChangePauseState);
    HideMarkers();
}

void Hint::OnDestroy()
{
    // Another Hint may have registered itself since, and its entry must stay.
    if (instance.Is(this))
        instance.Reset();
}

void Hint::Update()
{
    if (m_isPause)
        return;
    // A player at the keys is as busy as one with a finger on the board, unless the key asks
    // for the hint.
    if (Input::IsKeyDown(Key::Hint))
        ShowNow();
    else if (Input::IsPressBegan() || Input::IsPressHeld() || Input::IsAnyKeyDown())
        m_tapTime = Now();

    const bool canShow = CanShowHint();
    // An empty list also means that the last search found nothing, so while no figure fits the
    // search runs again in every frame that allows a hint.
    if (canShow && m_avaliableCells.empty())
        FindPlace();
    if (canShow && !m_avaliableCells.empty() && !m_isHintPlaying)
        ShowMarkers();
    if (!canShow && !m_avaliableCells.empty())
        HideMarkers();
}

void Hint::ShowNow()
{
    // CanShowHint tests with a strict greater-than, and the extra second gets past it: at time 10
    // with a delay of 4 this stores 5, and 10 - 5 = 5 > 4.
    m_tapTime = Now() - m_hintDelay - 1.0f;
}

bool Hint::CanShowHint() const
{
    const DrawFigure* draw = m_drawFigure.Get();
    const Grid* grid = Grid::instance.Get();
    return draw && draw->DrawedCellsCount() == 0 && grid && !grid->IsMoving &&
           Now() - m_tapTime > m_hintDelay;
}

void Hint::FindPlace()
{
    m_targetFigure = GameController::CurrentFigure;
    if (Figure* current = m_targetFigure.Get())
        m_avaliableCells = current->GetAvaliablePlaceOnGrid();
    if (!m_avaliableCells.empty() || !GameController::HoldFigure)
        return;
    m_targetFigure = GameController::SecondFigure();
    if (Figure* second = m_targetFigure.Get())
        m_avaliableCells = second->GetAvaliablePlaceOnGrid();
}

void Hint::ShowMarkers()
{
    const Figure* target = m_targetFigure.Get();
    m_hintSprite = target ? target->MySprite() : nullptr;
    for (Vec2 position : m_avaliableCells)
        if (GridCell* cell = CellAt(position))
        {
            cell->SetHintSprite(m_hintSprite);
            cell->ShowHint();
        }
    m_isHintPlaying = true;
}

void Hint::HideMarkers()
{
    for (Vec2 position : m_avaliableCells)
        if (GridCell* cell = CellAt(position))
            cell->FadeHint();
    m_isHintPlaying = false;
    m_avaliableCells.clear();
}

void Hint::OnChangePauseState(bool paused)
{
    // Resuming puts the press time in the future, which doubles the wait: at time 20 with a delay
    // of 4 it becomes 24, so the hint can show only after 28.
    m_isPause = paused;
    if (paused)
        HideMarkers();
    else
        m_tapTime = Now() + m_hintDelay;
}

void Hint::OnCloned(const CloneMap& map)
{
    m_drawFigure = map.Remap(m_drawFigure);
}

} // namespace bv
