#pragma once
// The next slot in the game header. The next figure is dealt whether or not the player may
// see it; without the feature an overlay covers it and tells how to open it.
#include "core/GameHeader.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace bv
{

class NextFigureZone : public Behaviour<NextFigureZone>
{
public:
    // Settings of the scene.
    Ref<GameObject> m_blockLayer; // the overlay, with a 2-D collider for taps; or none

    /// Reads the feature and shows the overlay when it is closed; called when the game starts.
    void Init();
    [[nodiscard]] bool IsAvailable() const { return m_available; }
    /// The overlay was tapped: pops the message up.
    void OnBlockLayerClick();
    [[nodiscard]] const AidMessageText& MessageText() const { return m_messageText; }

    /// Taps on the overlay.
    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool m_available = true;
    AidMessageText m_messageText;
    Vec2 m_screenCenter;
};

} // namespace bv
