#pragma once
// The board of Zibba and Murrel: the plain square board, which also counts the gold cells
// thrown off by each move so that the controller can pay for them.
#include "core/Grid.h"

namespace bv
{

class GridZibba : public Behaviour<GridZibba, Grid>
{
public:
    /// Gold cells in the rows the last move cleared; valid until the next move.
    [[nodiscard]] int ClearedGoldCells() const { return m_clearedGoldCells; }

    int DeleteAllFullRows() override;

private:
    int m_clearedGoldCells = 0;
};

} // namespace bv
