#include "core/GameAidsStarter.h"

#include "core/GameHeader.h"
#include "core/GameInitializer.h"
#include "core/UseFeatureBtnAbstract.h"
#include "engine/GameObject.h"

namespace bv
{

void GameAidsStarter::LateUpdate()
{
    if (!GameInitializer::IsRunningGameStarted())
        return;
    if (GameHeader* header = GameHeader::instance.Get())
        header->Init();
    for (const Ref<UseFeatureBtnAbstract>& button : m_featureButtons)
        if (UseFeatureBtnAbstract* b = button.Get())
            b->InitBtn();
    SetEnabled(false);
}

void GameAidsStarter::OnCloned(const CloneMap& map)
{
    for (Ref<UseFeatureBtnAbstract>& button : m_featureButtons)
        button = map.Remap(button);
}

} // namespace bv
