#pragma once
// The ghost of a dragged figure: a translucent copy of its blocks drawn where the figure
// would land on the board.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace bv
{

class BacklightFigure : public Behaviour<BacklightFigure>
{
public:
    /// World positions of the blocks rounded to board cells, in child order. The array is
    /// the ghost's own and is overwritten by the next call.
    const std::vector<Vec2>& GetBlockPositions();
    /// Every block white with `alpha`, on the named sorting layer.
    void SetBlockLayerWithAlfa(const std::string& layer, float alpha);
    /// Shows or hides the ghost (its object is deactivated while hidden).
    void Show(bool visible);
    [[nodiscard]] bool IsShown() const;

    void Start() override;

private:
    std::vector<Vec2> myBlockPositions;
};

} // namespace bv
