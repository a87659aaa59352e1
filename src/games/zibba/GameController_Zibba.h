#pragma once
// The rules of Zibba (and of Murrel, which plays by the same ones): the shared rules, the
// hold zone deciding which figures keep the game going, and gold: gold figures dealt with
// the gold-figure chance, each gold cell paying the game's gold-cell points when its row is
// cleared.
#include "core/GameController.h"

namespace bv
{

class GameController_Zibba : public Behaviour<GameController_Zibba, GameController>
{
public:
    /// Percent chance that a dealt figure is gold; 0 until the feature is bought.
    int GoldFigureSpawnChance = 0;

    void InitFeatures() override;
    /// With the hold zone: over when neither the current nor the second figure fits.
    /// Without it: over when the current figure does not fit.
    [[nodiscard]] bool GetGameOverState() override;
    /// The shared score of a move plus the gold-cell points of every gold cell it cleared.
    int CalculateScore(int rowsCount, int combo) override;
};

} // namespace bv
