#pragma once
// One board cell: its state (mirrored in the object's tag "Empty", "Drawed" or "Full" for
// queries), its picture, its smooth movement to a new place and its hint marker.
#include "core/GridCellMover.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "foundation/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

class Collider2D;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
class HintEffectSquare;

enum class GridCellState
{
    Empty = 0,
    Full = 1,
    Drawed = 2, // traced by the player, or a placed block in Dravik
    Gold = 3,
};

/// The tag a state shows to board queries.
[[nodiscard]] const char* GridCellTag(GridCellState state);

class GridCell : public Behaviour<GridCell>
{
public:
    GridCell() = default;
    /// A copy has the template's settings and none of its state.
    GridCell(const GridCell& o);
    ~GridCell() override;

    // Settings of the cell template.
    std::shared_ptr<Sprite> m_emptyState;
    float m_speedMovement = 10.0f;
    float m_delayBeforeMovement = 0.0f; // seconds
    Ref<HintEffectSquare> m_hintEffect;

    GridCellState State = GridCellState::Empty;
    bool IsGold = false;

    /// Raised when the board's top-right cell finishes a move.
    static inline Event<> StopGridEvent;

    /// The pictures the cell wears by its state alone (a saved board names them).
    [[nodiscard]] virtual std::vector<std::shared_ptr<Sprite>> StatePictures() const
    {
        return {m_emptyState};
    }

    [[nodiscard]] SpriteRenderer* Renderer() const;
    [[nodiscard]] std::shared_ptr<Sprite> MySprite() const;
    void SetMySprite(std::shared_ptr<Sprite> sprite);
    /// The cell's collider, whatever its shape (a box, or a hexagon's polygon).
    [[nodiscard]] Collider2D* Collider() const;
    [[nodiscard]] Rigidbody2D* Body() const;
    [[nodiscard]] GridCellMover* CellMover() const { return cellMover.get(); }

    /// Board coordinates, none until first placed.
    [[nodiscard]] std::optional<Vec2Int> GridCoordinates() const { return m_gridCoordinates; }
    /// Frees the board entry at the old coordinates (when it still holds this cell) and
    /// stores this cell at the new ones.
    void SetGridCoordinates(int x, int y);
    /// Slides to world (x, y); the collider is off until the cell arrives.
    void MoveTo(float x, float y);
    [[nodiscard]] bool IsMovingToTarget() const { return m_movement.IsRunning(); }
    /// Whether the loaded board holds this cell at its coordinates and the cell stands
    /// still there: false for a cell thrown off the board or still sliding into place.
    [[nodiscard]] bool IsAtRestOnBoard() const;

    void SetState(GridCellState state);
    void SetEmptyState();
    void SetDrawedState();
    /// Tag "Full", a random picture of the figure being placed, hint hidden.
    virtual void SetFullState();
    /// Thrown off the board: handed to the physics engine with a random spin and push,
    /// drawn over the board.
    void FallDown();

    void ShowTutorialBlink(bool on);
    void SetHintSprite(std::shared_ptr<Sprite> sprite);
    void SetHintAlfa(float alpha);
    void ShowHint();
    void FadeHint();

    void OnCloned(const CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void SetTagAndState(GridCellState state);

private:
    void OnStopMovement();
    std::unique_ptr<GridCellMover> MakeMover();

    std::unique_ptr<GridCellMover> cellMover;
    std::optional<Vec2Int> m_gridCoordinates;
    RoutineHandle m_movement;
};

} // namespace bv
