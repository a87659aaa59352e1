#pragma once
// Shakes the device once for every move that removes rows, while the player has vibration on.
// One per scene; the vibration toggle of the scene switches it. On a desktop the device has
// nothing to shake: Device::Vibrate only counts the calls.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class VibrationController : public Behaviour<VibrationController>
{
public:
    /// The scene's controller, empty when the scene has none.
    static inline Ref<VibrationController> instance;

    /// Off until the scene's vibration toggle says otherwise.
    bool m_isOn = false;

    /// Vibrates once when on.
    void Vibration() const;
    void SetActiveVibration(bool on) { m_isOn = on; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnDeleteRows(int rows);
};

} // namespace bv
