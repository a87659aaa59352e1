#pragma once
// The Dravik figure: one coloured block (or the multi-colour block that matches any colour),
// tapped onto a cell. It is born by a scene animation and only then grows to its slot's size.
#include "core/Figure.h"

namespace bv
{

class Animator;

class Block_Dravik : public Behaviour<Block_Dravik, Figure>
{
public:
    /// Animator states that end the birth (the scene's clips; their end calls SetBorn).
    static constexpr const char* kBornNextState = "BornNext";
    static constexpr const char* kBornCurrentState = "BornCurrent";

    // Every picture of a block is its colour.
    [[nodiscard]] std::shared_ptr<Sprite> MySprite() const override { return m_sprite1; }
    [[nodiscard]] std::shared_ptr<Sprite> RandomSprite() const override { return m_sprite1; }
    [[nodiscard]] std::shared_ptr<Sprite> HighlightSprite() const override { return m_sprite1; }
    /// The centre of the block's own picture.
    [[nodiscard]] Vec2 CenterOfFigure() const override;
    /// A press on the block asks for the hold switch; unless placed, the block glides to its
    /// slot, and once born grows or shrinks to the slot's size.
    void FigureLateUpdate() override;
    void SetSortingLayer(const std::string& layer) override;
    /// The first empty cell in column order, as a one-position list; empty when none.
    const std::vector<Vec2>& GetAvaliablePlaceOnGrid() override;

    /// The birth animation has ended: the animator stops and the block takes its size.
    void SetBorn();
    [[nodiscard]] bool WasBorn() const { return m_wasBorn; }
    /// Plays a birth clip by trigger ("BornNext", "BornCurrent"); born at once without one.
    void TriggerBirth(const std::string& trigger);

    void OnEnable() override;

private:
    [[nodiscard]] SpriteRenderer* Renderer();
    [[nodiscard]] Animator* GetAnimator() const;
    [[nodiscard]] bool IsPressedOn() const;

    bool m_wasBorn = false;
    Ref<SpriteRenderer> m_renderer; // found on first use
};

} // namespace bv
