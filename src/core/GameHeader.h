#pragma once
// The strip above the board with the next and hold slots. Input reaches the hold switch
// through it.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class HoldZone;

class GameHeader : public Behaviour<GameHeader>
{
public:
    static inline Ref<GameHeader> instance;

    Ref<HoldZone> m_holdZone; // setting of the scene

    /// Sets up the header's zones when the game starts.
    void Init();
    /// The hold switch (tap on a figure, drag onto the other slot, swipe on the header).
    void SwitchFigures();

    void OnCloned(const CloneMap& map) override;
    void Awake() override;
    void OnDestroy() override;
};

} // namespace bv
