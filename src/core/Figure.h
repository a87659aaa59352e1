#pragma once
// The piece the player places: a root object whose children are the blocks. Its shapes say
// which board cells it covers; its slot (current, next, hold) sets where it rests and how
// big it is drawn.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace bv
{

class BacklightFigure;
class BoxCollider2D;

/// The three figure slots of a game.
enum class FigureType
{
    Current = 0,
    Next = 1,
    Hold = 2,
};

/// One orientation of a figure: points relative to the anchor cell, the first one (0, 0).
struct Shape
{
    std::string m_name; // "Shape_1", "Shape_2", ... in order
    std::vector<Vec2Int> m_points;
};

class Figure : public Behaviour<Figure>
{
public:
    // Settings of the template.
    std::shared_ptr<Sprite> m_sprite1;
    std::shared_ptr<Sprite> m_sprite2;
    std::shared_ptr<Sprite> m_highlightSprite; // cells while they are being traced
    std::shared_ptr<Sprite> m_ghostSprite;     // the ghost's blocks (none: the block pictures)
    /// The cells of the lines a drop would clear while dragging (none: the ghost's picture).
    std::shared_ptr<Sprite> m_lineLightSprite;
    float m_currentFigureScaleFactor = 1.0f;
    float m_nextFigureScaleFactor = 0.6f;
    float m_holdFigureScaleFactor = 0.6f;
    bool IsGold = false;

    // State.
    FigureType FigType = FigureType::Next;
    Ref<BacklightFigure> backlightFigure; // the ghost, or none
    Vec2 InactivePosition;                // where the figure rests in its slot
    bool IsActive = false;                // being dragged
    std::vector<Shape> Shapes;            // every orientation it may be placed in

    /// Shapes of the game's table for this figure; called when the figure is enabled.
    virtual void LoadShapes() {}

    [[nodiscard]] virtual std::shared_ptr<Sprite> MySprite() const { return m_sprite1; }
    /// Either picture with equal chance (placed cells vary a little).
    [[nodiscard]] virtual std::shared_ptr<Sprite> RandomSprite() const;
    /// Every picture a board cell placed from this figure may wear (a saved board names
    /// them).
    [[nodiscard]] virtual std::vector<std::shared_ptr<Sprite>> CellPictures() const
    {
        return {m_sprite1, m_sprite2};
    }
    /// Turns the figure gold where the game has gold figures; nothing elsewhere.
    virtual void MakeGold() {}
    [[nodiscard]] virtual std::shared_ptr<Sprite> HighlightSprite() const
    {
        return m_highlightSprite;
    }
    /// World position of the centre of the figure's box collider.
    [[nodiscard]] virtual Vec2 CenterOfFigure() const;
    /// The resting or dragging step; runs after every other per-frame update.
    virtual void FigureLateUpdate() = 0;
    /// Puts every block's renderer on the named sorting layer.
    virtual void SetSortingLayer(const std::string& layer);
    /// Moves the figure into a slot: its size, resting place and the controller's slot.
    virtual void SetFigureType(FigureType type);
    /// Board positions of the first place where the whole figure fits, or an empty list.
    /// The list is the figure's own and is overwritten by the next search.
    virtual const std::vector<Vec2>& GetAvaliablePlaceOnGrid();

    /// Centre minus position, measured as if the figure had `targetScale`.
    [[nodiscard]] Vec2 GetVectorToCenter(float targetScale);
    void SetInactivePosition(Vec2 position, float scaleFactor);
    /// Starts shrinking away (after a drawn placement or a skip); destroys itself at the end.
    void ReduceFigure();
    [[nodiscard]] bool IsDrawed() const { return m_isDrawed; }
    /// Creates the ghost that shows where a dragged figure would land.
    void InstantiateBacklightFigure();
    [[nodiscard]] int BlockCount() const;
    [[nodiscard]] Vec2 TargetScale() const { return m_targetScale; }

    void OnEnable() override;
    /// A figure is born in the next slot, at its size.
    void Start() override;
    void LateUpdate() override { FigureLateUpdate(); }
    void OnDestroy() override;

protected:
    /// The resting glide towards InactivePosition and the target scale.
    void MoveToRest();
    /// The tracing games' rest in a slot: a press that starts on the current or the hold
    /// figure asks for the hold switch, then the figure glides to rest. Placed figures and a
    /// paused game take no taps.
    void RestAndSwitchOnTap();
    /// Whether the press that began this frame lies on the figure's tap box.
    [[nodiscard]] bool IsPressOnMe() const;
    void ScaleTowards(Vec2 target);

    bool m_isDrawed = false;
    Vec2 m_targetScale{1.0f, 1.0f};
    std::vector<Vec2> m_avaliablePlaceOnGrid;

private:
    Routine ReduceFigureRoutine();
};

} // namespace bv
