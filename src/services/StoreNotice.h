#pragma once
// The line at the top of the screen that tells the player their progress is not being
// saved: the store could not be written at start (a read-only folder, a full disk) or a write
// failed since. Shown while that holds, checked every frame; hidden otherwise.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class GameObject;

class StoreNotice : public Behaviour<StoreNotice>
{
public:
    /// The notice's object, shown only while progress is being lost.
    Ref<GameObject> m_notice;

    void Start() override;
    void Update() override;

    /// Text key of the notice.
    static constexpr const char* kTextKey = "lbl_progressNotSaved";
};

} // namespace bv
