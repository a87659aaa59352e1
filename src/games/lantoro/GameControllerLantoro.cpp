#include "games/lantoro/GameControllerLantoro.h"

#include "core/Figure.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <string>

namespace bv
{

namespace
{
std::string NameOf(const Ref<Figure>& figure)
{
    const Figure* f = figure.Get();
    return f ? f->gameObject().Name() : std::string("none");
}
} // namespace

void GameControllerLantoro::InitFeatures()
{
    InitCommonFeatures();
}

bool GameControllerLantoro::GetGameOverState()
{
    // What the decision was made from, for reports of a game that ended too early or late.
    Log::Info("HoldZone: {}", HoldZoneAvailable);
    Log::Info("CurrentFigure: {}", NameOf(CurrentFigure));
    Log::Info("SecondFigure: {}", NameOf(SecondFigure()));
    return NoFigureFits();
}

} // namespace bv
