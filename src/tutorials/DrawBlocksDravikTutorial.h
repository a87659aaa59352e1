#pragma once
// Dravik's taps while its tutorial runs: only the cell the tutorial asks for takes a block,
// and the block tells the tutorial to go on. With no tutorial running it taps as its base.
#include "games/dravik/DrawBlocks_Dravik.h"

namespace bv
{

class DrawBlocksDravikTutorial : public Behaviour<DrawBlocksDravikTutorial, DrawBlocks_Dravik>
{
public:
    void Update() override;
    /// An empty Dravik cell that the tutorial asks for (any empty cell without a tutorial).
    [[nodiscard]] GridCell* IsHitOnEmptyCell() override;
};

} // namespace bv
