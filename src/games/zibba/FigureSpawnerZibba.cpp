#include "games/zibba/FigureSpawnerZibba.h"

#include "core/GameController.h"
#include "engine/Random.h"
#include "games/zibba/FigureZibba.h"
#include "games/zibba/GameController_Zibba.h"

namespace bv
{

void FigureSpawnerZibba::Spawn()
{
    const Figure* before = GameController::NextFigure.Get();
    FigureSpawner::Spawn();
    auto* dealt = dynamic_cast<FigureZibba*>(GameController::NextFigure.Get());
    if (!dealt || dealt == before)
        return;
    const auto* controller = dynamic_cast<GameController_Zibba*>(GameController::instance.Get());
    if (!controller || (controller->IsTutorialRunning && controller->IsTutorialRunning()))
        return;
    // The same draw as the single-block chance: a chance of c percent wins when c >= r.
    const int chance = controller->GoldFigureSpawnChance;
    if (chance > 0 && chance >= Random::Range(1, 101))
        dealt->MakeGold();
}

} // namespace bv
