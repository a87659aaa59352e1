#pragma once
// The ghost of a dragged figure: a translucent copy of its blocks drawn where the figure
// would land on the board, and the lights on the board's cells of every line that a drop
// there would clear.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace bv
{

class Grid;
class Sprite;

class BacklightFigure : public Behaviour<BacklightFigure>
{
public:
    /// World positions of the blocks rounded to board cells, in child order. The array is
    /// the ghost's own and is overwritten by the next call.
    const std::vector<Vec2>& GetBlockPositions();
    /// Every block white with `alpha`, on the named sorting layer at `order` within it.
    void SetBlockLayerWithAlfa(const std::string& layer, float alpha, int order = 0);
    /// Shows or hides the ghost (its object is deactivated while hidden).
    void Show(bool visible);
    [[nodiscard]] bool IsShown() const;

    /// Lights the board cells of the lines a drop at the ghost would clear with `picture`
    /// (none: the ghost's own) at `alpha` on the named sorting layer; none while the ghost
    /// is hidden or without a board. Called every frame the ghost moves.
    void LightLinesToClear(const Grid* grid, const std::shared_ptr<Sprite>& picture,
                           const std::string& layer, float alpha);
    /// The board cells lit now.
    [[nodiscard]] const std::vector<Vec2Int>& LitCells() const { return m_litCells; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetLights(const Grid* grid, std::shared_ptr<Sprite> picture, const std::string& layer,
                   float alpha);

    std::vector<Vec2> myBlockPositions;
    std::vector<Vec2Int> m_litCells;
    Ref<GameObject> m_lights; // one child per lit cell, made as needed
};

} // namespace bv
