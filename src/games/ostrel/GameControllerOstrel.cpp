/*
 * Ends the game by counting cells: Fits compares the placement found with the figure's block
 * count, so an empty list means no fit. The second figure matters only with the hold zone.
 */
#include "games/ostrel/GameControllerOstrel.h"

#include "core/Figure.h"

namespace bv
{

namespace
{

bool Fits(const Ref<Figure>& ref)
{
    Figure* figure = ref.Get();
    return figure &&
           static_cast<int>(figure->GetAvaliablePlaceOnGrid().size()) >= figure->BlockCount();
}

} // namespace

void GameControllerOstrel::InitFeatures()
{
    InitCommonFeatures();
}

bool GameControllerOstrel::GetGameOverState()
{
    if (Fits(CurrentFigure))
        return false;
    if (!HoldZoneAvailable)
        return true;
    return !Fits(SecondFigure());
}

} // namespace bv
