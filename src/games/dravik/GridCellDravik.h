#pragma once
// A Dravik board cell: a placed block shows its colour, and a matched block turns into the
// one solid picture that full rows are made of.
#include "core/GridCell.h"

#include <memory>
#include <vector>

namespace bv
{

class GridCellDravik : public Behaviour<GridCellDravik, GridCell>
{
public:
    std::shared_ptr<Sprite> m_fullState; // the solid picture (setting of the cell template)

    [[nodiscard]] std::vector<std::shared_ptr<Sprite>> StatePictures() const override
    {
        return {m_emptyState, m_fullState};
    }

    /// Tag "Full", the solid picture, hint marker hidden.
    void SetFullState() override;
};

} // namespace bv
