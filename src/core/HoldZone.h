#pragma once
// The hold slot in the game header: the current figure can be parked there and swapped
// back. Without its feature the slot is covered by an overlay that tells the player how to
// open it.
#include "core/GameHeader.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "foundation/Event.h"

namespace bv
{

class Animator;

class HoldZone : public Behaviour<HoldZone>
{
public:
    /// Raised after every switch; the spawner deals into an emptied current slot.
    static inline Event<> FiguresWereSwitchedEvent;

    // Settings of the scene.
    Ref<GameObject> m_blockLayer; // the overlay, with a 2-D collider for taps; or none
    Ref<Animator> m_animator;     // or none

    /// Reads whether the zone may be used and what its overlay says; called when the game
    /// starts.
    void Init();
    [[nodiscard]] bool IsAvailable() const { return m_holdZoneAvailable; }
    /// Swaps the current and the hold figure, or parks the current one in an empty slot.
    void SwitchFiguresIfHoldZoneAvaliable();
    /// The zone's own button: parks the current figure only into an empty slot.
    void OnHoldZoneClick();
    /// The overlay was tapped: pops the message up.
    void OnBlockLayerClick();
    [[nodiscard]] const AidMessageText& MessageText() const { return m_messageText; }

    /// Taps on the overlay.
    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool m_holdZoneAvailable = false;
    bool m_inited = false;
    AidMessageText m_messageText;
    Vec2 m_screenCenter;
};

} // namespace bv
