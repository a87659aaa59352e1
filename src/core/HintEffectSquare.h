#pragma once
#include "engine/Component.h"

#include <memory>

namespace bv
{

class Animator;
class Sprite;
class SpriteRenderer;

/// The hint and tutorial blink marker, a child of every cell: an animator with the triggers
/// "HintOn" / "HintOff" and the bool "Blink", and a sprite whose picture and alpha are set.
class HintEffectSquare : public Behaviour<HintEffectSquare>
{
public:
    void SetSprite(std::shared_ptr<Sprite> sprite);
    /// White with this alpha.
    void SetAlpha(float alpha);
    void ShowHint();
    void FadeHint();
    void SetBlink(bool on);
    /// Shows or hides the marker's picture.
    void SetVisible(bool visible);

private:
    [[nodiscard]] Animator* GetAnimator() const;
    [[nodiscard]] SpriteRenderer* GetRenderer() const;
};

} // namespace bv
