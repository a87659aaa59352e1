#pragma once
// The hold slot in the game header: the current figure can be parked there and swapped
// back. This is the switch itself; the zone's overlay and messages come with the aids.
#include "core/Event.h"
#include "engine/Component.h"

namespace bv
{

class HoldZone : public Behaviour<HoldZone>
{
public:
    /// Raised after every switch; the spawner deals into an emptied current slot.
    static inline Event<> FiguresWereSwitchedEvent;

    /// Reads whether the zone may be used; called when the game starts.
    void Init();
    [[nodiscard]] bool IsAvailable() const { return m_holdZoneAvailable; }
    /// Swaps the current and the hold figure, or parks the current one in an empty slot.
    void SwitchFiguresIfHoldZoneAvaliable();
    /// The zone's own button: parks the current figure only into an empty slot.
    void OnHoldZoneClick();

private:
    bool m_holdZoneAvailable = false;
    bool m_inited = false;
};

} // namespace bv
