/*
 * Waits each frame until the running game has started, then initialises the header and the feature
 * buttons, puts back restored use counts and switches itself off.
 */
#include "core/GameAidsStarter.h"

#include "core/GameHeader.h"
#include "core/GameInProgress.h"
#include "core/GameInitializer.h"
#include "core/UseFeatureBtnAbstract.h"
#include "engine/GameObject.h"
#include "foundation/SingletonComponent.h"

namespace bv
{

void GameAidsStarter::Awake()
{
    ClaimSceneInstance(instance, *this, false);
}

void GameAidsStarter::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void GameAidsStarter::LateUpdate()
{
    if (!GameInitializer::IsRunningGameStarted())
        return;
    if (GameHeader* header = GameHeader::instance.Get())
        header->Init();
    const GameInProgress* restored = GameInProgress::instance.Get();
    for (const Ref<UseFeatureBtnAbstract>& button : m_featureButtons)
        if (UseFeatureBtnAbstract* b = button.Get())
        {
            // Comes before SetUsesLeft so that a restored count has the last word.
            b->InitBtn();
            // A game put back after a restart keeps the uses it had left.
            if (const auto uses =
                    restored ? restored->RestoredAidUses(b->FeatureName()) : std::nullopt)
                b->SetUsesLeft(*uses);
        }
    // Ends the per-frame check; enabling the component again would repeat the whole set-up.
    SetEnabled(false);
}

void GameAidsStarter::OnCloned(const CloneMap& map)
{
    for (Ref<UseFeatureBtnAbstract>& button : m_featureButtons)
        button = map.Remap(button);
}

} // namespace bv
