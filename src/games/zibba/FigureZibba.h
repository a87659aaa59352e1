#pragma once
// A pentomino of Zibba and Murrel: traced on the board in any listed orientation, never
// dragged. A tap on it (current or hold slot) switches it with the hold zone. A gold figure
// wears its gold pictures, and so do the cells it is placed on.
#include "core/Figure.h"
#include "games/zibba/ZibbaFigureHolder.h"

#include <memory>
#include <vector>

namespace bv
{

class FigureZibba : public Behaviour<FigureZibba, Figure>
{
public:
    ZibbaShape m_shapeType = ZibbaShape::Figure_I;
    // Pictures of the gold figure (settings of the template).
    std::shared_ptr<Sprite> m_goldSprite;
    std::shared_ptr<Sprite> m_goldHighlightSprite;

    void LoadShapes() override { Shapes = ZibbaFigureHolder::GetFigureShapes(m_shapeType); }

    [[nodiscard]] std::shared_ptr<Sprite> MySprite() const override;
    [[nodiscard]] std::shared_ptr<Sprite> RandomSprite() const override;
    [[nodiscard]] std::shared_ptr<Sprite> HighlightSprite() const override;

    /// Turns the figure gold: its blocks and the cells it is placed on show the gold picture
    /// and the cells count as gold cells.
    void MakeGold() override;
    /// The plain pictures and the gold one.
    [[nodiscard]] std::vector<std::shared_ptr<Sprite>> CellPictures() const override
    {
        return {m_sprite1, m_sprite2, m_goldSprite};
    }

    /// Rests in its slot; a press starting on it asks the header for the hold switch.
    void FigureLateUpdate() override;
};

} // namespace bv
