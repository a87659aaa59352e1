#pragma once
// The board: a rectangle of cells, one scene object each, indexed [x, y] with x the column
// from the left and y the row from the bottom; cell [x, y] sits at world (x, y) (the board's
// object stays at the origin). A move puts a figure's cells on the board, throws full rows off,
// lets the rows above fall, slides empty rows in from the top, scores the move and asks the
// controller whether the game goes on.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "foundation/BoardEvents.h"
#include "foundation/Event.h"

#include <vector>

namespace bv
{

class Figure;
class GameController;
class GridCell;

class Grid : public Behaviour<Grid>, public GridEvents
{
public:
    /// The board of the loaded game scene.
    static inline Ref<Grid> instance;

    // Settings of the scene.
    int m_rows = 10;
    int m_columns = 10;
    Ref<GameObject> m_cellTemplate; // copied for every new cell
    /// Seconds between two cells of a cleared row being thrown.
    float m_fallInterval = 0.01f;

    bool IsMoving = false; // rows are falling; the end check waits
    bool IsInstantiatedGrid = false;

    /// Whether traced cells are whole moves (Dravik's placed blocks) rather than half a
    /// move that has not happened yet.
    [[nodiscard]] virtual bool KeepsTracedCells() const { return false; }

    [[nodiscard]] int Rows() const { return m_rows; }
    [[nodiscard]] int Columns() const { return m_columns; }
    /// The cell at board [x, y], or nullptr outside the board or while the entry is empty.
    [[nodiscard]] GridCell* GetCell(int x, int y) const;
    [[nodiscard]] Ref<GridCell> GetCellRef(int x, int y) const;
    /// Stores a cell at [x, y] (none empties the entry); ignored outside the board.
    void SetCell(int x, int y, Ref<GridCell> cell);

    /// Whether the integer parts of x and y lie on the loaded board.
    [[nodiscard]] static bool InsideBorder(float x, float y);
    /// Each coordinate to the nearest integer, halves to the even one.
    [[nodiscard]] static Vec2 RoundVec2(Vec2 v);

    /// Makes a move with these cells (in order).
    virtual void PlayerMove(const std::vector<Ref<GridCell>>& cells);
    /// The same with board positions (coordinates truncated to integers).
    void PlayerMove(const std::vector<Vec2>& cellPositions);
    /// The cells of every line that filling `placed` (board positions) would clear: the rows,
    /// column by column from the bottom; none when nothing would be cleared.
    [[nodiscard]] virtual std::vector<Vec2Int>
    CellsClearedBy(const std::vector<Vec2>& placed) const;
    /// True when every block of the figure's ghost lies on a board cell not tagged "Full".
    [[nodiscard]] bool CanIPutTheFigure(Figure& figure) const;
    [[nodiscard]] bool IsCleanField() const;
    /// Depth 0 for the top-left cell, 0.01 nearer for each cell to the right and below.
    void ResetCellOrdersOnGrid();

    // The steps of a move, shared with the boards of the other games.
    virtual void PutFigureOnField(const std::vector<Ref<GridCell>>& cells);
    /// Clears every full row from the bottom up and drops the rows above; returns the count.
    virtual int DeleteAllFullRows();
    virtual void MoveRow(int row, int rowsCount);
    virtual void InstantiateNewRowsAbove(int rowsCount);
    virtual void InstantiateRow(int y);
    /// Builds the board; finished one frame after the cells were made.
    virtual Routine InstantiateGrid();
    void DeleteRow(int row);
    [[nodiscard]] bool IsRowFull(int row) const;
    /// Throws the row's cells off the board one by one in random order.
    Routine FallingDownRow(int y);

    void OnCloned(const CloneMap& map) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// A fresh empty cell from the template at world (x, y, 0), a child of the board.
    Ref<GridCell> MakeCell(float x, float y);
    /// Score of the move, added to the running game's score.
    void AddScore(int score);
    /// The moved figure leaves its slot: a dragged one is destroyed at once, a traced one
    /// shrinks away (which empties the current slot).
    void TakeFigureOffItsSlot();
    /// After a clear: new rows come in from above, the clean-field check, the depth order.
    void BringRowsInAfterClear(int rowsCount);
    /// The move's last steps: the score added, PlayerMoveEvent, the end-of-game check.
    void EndMove(GameController* controller, int score, int linesCount, int combo);
    /// Throws the cells off the board one by one in random order, m_fallInterval apart.
    Routine ThrowOffOneByOne(std::vector<Ref<GridCell>> cells);

    std::vector<Ref<GridCell>> m_grid; // [x * m_rows + y]

private:
    void OnStopGrid();
};

} // namespace bv
