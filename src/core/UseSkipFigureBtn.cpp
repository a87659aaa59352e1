/*
 * Spends one use per accepted press and raises two static events in turn. The skip reaches the
 * spawner through a listener added by InitBtn, whose token is kept so that OnDisable can remove
 * it.
 */
#include "core/UseSkipFigureBtn.h"

#include "core/FigureSpawner.h"
#include "foundation/EventManager.h"

namespace bv
{

void UseSkipFigureBtn::InitBtn()
{
    UseFeatureBtnAbstract::InitBtn();
    // Without this, a second InitBtn would make one press skip twice.
    SkipFigureBtnDownEven.Unsubscribe(m_spawnerSubscription);
    m_spawnerSubscription = SkipFigureBtnDownEven.Subscribe(
        [spawner = FigureSpawner::instance]
        {
            if (FigureSpawner* s = spawner.Get())
                s->SkipFigure();
        });
}

void UseSkipFigureBtn::OnDisable()
{
    SkipFigureBtnDownEven.Unsubscribe(m_spawnerSubscription);
}

void UseSkipFigureBtn::OnCloned(const CloneMap& map)
{
    UseFeatureBtnAbstract::OnCloned(map);
    m_spawnerSubscription = {}; // the template's subscription stays the template's
}

void UseSkipFigureBtn::UseFeature()
{
    if (!CanUseFeature())
        return;
    --FeatureCounter;
    RefreshCounterText();
    // Saved before the skip, so a roll-back finds the figures as they were.
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    SkipFigureBtnDownEven.SafeInvoke();
}

} // namespace bv
