/*
 * Lets the player park the current figure or swap it with the held one, and answers taps on the
 * covering overlay with a message. Init caches availability and the message position, and
 * switching runs it first if nobody has. The figures themselves live in the static slots of
 * GameController, which this code reads and relabels.
 */
#include "core/HoldZone.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "engine/Animator.h"
#include "foundation/EventManager.h"
#include "progression/Feature.h"

namespace bv
{

namespace
{

const Feature* FindFeature(const GameController* controller, std::string_view name)
{
    return (controller && controller->Features) ? controller->Features->Find(name) : nullptr;
}

} // namespace

void HoldZone::Init()
{
    const GameController* controller = GameController::instance.Get();
    // Without a controller the zone counts as closed and the overlay is shown.
    m_holdZoneAvailable = controller && controller->HoldZoneAvailable;
    m_screenCenter = ScreenCenterInWorld();
    if (GameObject* overlay = m_blockLayer.Get())
        overlay->SetActive(!m_holdZoneAvailable);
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

    // Must come before any figure changes type, so that the saved state holds the slots as they
    // were before the switch.
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    Figure* current = GameController::CurrentFigure.Get();
    Figure* hold = GameController::HoldFigure.Get();
    // Both pointers were taken beforehand, so relabelling the first figure cannot change which one
    // is relabelled second. With no current figure nothing moves, yet the event below is still
    // raised.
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

void HoldZone::OnBlockLayerClick()
{
    // Read at the tap: the player's level is asked only when the message is needed.
    m_messageText =
        FeatureNotAvailableMessage(FindFeature(GameController::instance.Get(), "HoldZone"));
    AidMessage::Show(m_messageText, m_screenCenter);
}

void HoldZone::Update()
{
    if (const GameObject* overlay = m_blockLayer.Get(); overlay && IsPressBeganOn(*overlay))
        OnBlockLayerClick();
}

void HoldZone::OnCloned(const CloneMap& map)
{
    m_blockLayer = map.Remap(m_blockLayer);
    m_animator = map.Remap(m_animator);
}

} // namespace bv
