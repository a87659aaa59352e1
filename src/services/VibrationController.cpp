/*
 * Turns the board's row-removal event into one device vibration, gated by the on flag, and listens
 * only between OnEnable and OnDisable.
 */
#include "services/VibrationController.h"

#include "engine/Device.h"
#include "foundation/BoardEvents.h"
#include "foundation/SingletonComponent.h"
#include "services/FeedbackHistory.h"

namespace bv
{

void VibrationController::Vibration() const
{
    if (!m_isOn)
        return;
    // Recorded only past the check above, so the history holds no entry for a vibration that was
    // switched off.
    Device::Vibrate();
    FeedbackHistory::RecordVibration();
}

void VibrationController::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void VibrationController::OnEnable()
{
    GridEvents::DeleteRowsEvent.Subscribe(this, &VibrationController::OnDeleteRows);
}

void VibrationController::OnDisable()
{
    GridEvents::DeleteRowsEvent.Unsubscribe(this, &VibrationController::OnDeleteRows);
}

void VibrationController::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void VibrationController::OnDeleteRows(int /*rows*/)
{
    Vibration();
}

} // namespace bv
