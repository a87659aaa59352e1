#include "core/GameHeader.h"

#include "core/HoldZone.h"
#include "engine/GameObject.h"

namespace bv
{

void GameHeader::Init()
{
    if (HoldZone* zone = m_holdZone.Get())
        zone->Init();
}

void GameHeader::SwitchFigures()
{
    if (HoldZone* zone = m_holdZone.Get())
        zone->SwitchFiguresIfHoldZoneAvaliable();
}

void GameHeader::OnCloned(const CloneMap& map)
{
    m_holdZone = map.Remap(m_holdZone);
}

void GameHeader::Awake()
{
    if (instance && !instance.Is(this))
    {
        Destroy(gameObject());
        return;
    }
    instance = RefAs<GameHeader>();
}

void GameHeader::OnDestroy()
{
    if (instance.Is(this))
        instance.Reset();
}

} // namespace bv
