#pragma once
// One saved state of the game, taken before every move, hold switch and skip, and put back
// when the roll-back button asks: the board's cells with their pictures, the three figures
// by template name, the score, the combo counter and the lines cleared. Each save
// overwrites the one before.
#include "core/GridCell.h"
#include "engine/Component.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace bv
{

class Sprite;

class RollBack : public Behaviour<RollBack>
{
public:
    /// Listener of the board's save event: stores the state as it is now.
    void SaveGameState();
    /// Listener of the roll-back button: puts the stored state back.
    void OnRollBackBtnDown();

    /// Stores each cell's state and picture.
    virtual void SaveGrid();
    /// Gives each cell its stored state and picture.
    virtual void ResetGrid();

    // The stored state, for tests and the automation.
    [[nodiscard]] const std::array<std::string, 3>& FigureNames() const { return m_figureNames; }
    [[nodiscard]] bool HasSavedState() const { return m_hasSavedState; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Sizes the arrays from the board when it changed.
    void FitToGrid();
    /// Copies the board's cells into the stored state; traced cells count as empty when
    /// `tracedAsEmpty`.
    void StoreCells(bool tracedAsEmpty);
    /// Puts the stored cells back; empty cells keep the picture they have unless
    /// `emptyPictures`.
    void RestoreCells(bool emptyPictures);
    [[nodiscard]] size_t IndexOf(int x, int y) const
    {
        return static_cast<size_t>(x) * static_cast<size_t>(m_rows) + static_cast<size_t>(y);
    }

    int m_columns = 0;
    int m_rows = 0;
    std::vector<GridCellState> m_gridCellStates;            // [x, y]
    std::vector<std::shared_ptr<Sprite>> m_gridCellSprites; // [x, y]
    std::array<std::string, 3> m_figureNames;               // next, current, hold
    int m_gameScore = 0;
    int m_comboCounter = 0;
    int m_deletedRowsCount = 0;
    bool m_hasSavedState = false;
};

} // namespace bv
