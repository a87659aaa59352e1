#include "core/HoldZone.h"

#include "core/EventManager.h"
#include "core/Figure.h"
#include "core/GameController.h"

namespace bv
{

void HoldZone::Init()
{
    const GameController* controller = GameController::instance.Get();
    m_holdZoneAvailable = controller && controller->HoldZoneAvailable;
    m_inited = true;
}

void HoldZone::SwitchFiguresIfHoldZoneAvaliable()
{
    if (!m_inited)
        Init();
    const GameController* controller = GameController::instance.Get();
    if (!m_holdZoneAvailable ||
        (controller && controller->IsTutorialRunning && controller->IsTutorialRunning()))
        return;

    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    Figure* current = GameController::CurrentFigure.Get();
    Figure* hold = GameController::HoldFigure.Get();
    if (current && hold)
    {
        current->SetFigureType(FigureType::Hold);
        hold->SetFigureType(FigureType::Current);
    }
    else if (current)
    {
        current->SetFigureType(FigureType::Hold);
        GameController::CurrentFigure.Reset();
    }
    FiguresWereSwitchedEvent.SafeInvoke();
}

void HoldZone::OnHoldZoneClick()
{
    if (!GameController::HoldFigure)
        SwitchFiguresIfHoldZoneAvaliable();
}

} // namespace bv
