/*
 * Lets a roll-back through only when something has happened since the last one. Subscribe ties the
 * button to three static events, and moves, hold switches and skips all end in OnAction, which
 * arms it. UseFeature then takes one use, raises RollBackBtnDownEvent and disarms. InitBtn has to
 * run first, since nothing arms the button before it.
 */
#include "core/UseRollbackBtn.h"

#include "core/Grid.h"
#include "core/HoldZone.h"
#include "core/UseSkipFigureBtn.h"

namespace bv
{

void UseRollbackBtn::InitBtn()
{
    UseFeatureBtnAbstract::InitBtn();
    Subscribe(true);
}

void UseRollbackBtn::OnDisable()
{
    Subscribe(false);
}

void UseRollbackBtn::OnCloned(const CloneMap& map)
{
    UseFeatureBtnAbstract::OnCloned(map);
    m_isSubscribed = false; // a copy listens only once it is set up itself
}

void UseRollbackBtn::Subscribe(bool state)
{
    // The flag keeps the listeners to one set: a second InitBtn adds none, and OnDisable without
    // InitBtn removes none.
    if (state == m_isSubscribed)
        return;
    m_isSubscribed = state;
    if (state)
    {
        Grid::PlayerMoveEvent.Subscribe(this, &UseRollbackBtn::OnPlayerMove);
        HoldZone::FiguresWereSwitchedEvent.Subscribe(this, &UseRollbackBtn::OnAction);
        UseSkipFigureBtn::SkipFigureBtnDownEven.Subscribe(this, &UseRollbackBtn::OnAction);
    }
    else
    {
        Grid::PlayerMoveEvent.Unsubscribe(this, &UseRollbackBtn::OnPlayerMove);
        HoldZone::FiguresWereSwitchedEvent.Unsubscribe(this, &UseRollbackBtn::OnAction);
        UseSkipFigureBtn::SkipFigureBtnDownEven.Unsubscribe(this, &UseRollbackBtn::OnAction);
    }
}

void UseRollbackBtn::OnAction()
{
    m_isFirstMove = false;
    m_canMove = true;
}

void UseRollbackBtn::OnPlayerMove(int /*score*/, int /*rowsCount*/, int /*combo*/)
{
    OnAction();
}

void UseRollbackBtn::UseFeature()
{
    if (!CanUseFeature())
        return;
    const Grid* grid = Grid::instance.Get();
    // A press refused here costs no use; without a grid only the two flags decide.
    if (m_isFirstMove || !m_canMove || (grid && grid->IsMoving))
        return;
    --FeatureCounter;
    RefreshCounterText();
    RollBackBtnDownEvent.SafeInvoke();
    m_canMove = false;
}

} // namespace bv
