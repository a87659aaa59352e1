/*
 * Copies the store's losing-progress state to the notice, calling SetActive only on a change;
 * Start does the first check.
 */
#include "services/StoreNotice.h"

#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"

namespace bv
{

void StoreNotice::Start()
{
    Update();
}

void StoreNotice::Update()
{
    GameObject* notice = m_notice.Get();
    const bool losing = KeyValueStore::Current().IsLosingProgress();
    if (notice && notice->ActiveSelf() != losing)
        notice->SetActive(losing);
}

} // namespace bv
