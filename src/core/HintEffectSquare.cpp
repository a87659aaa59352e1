/*
 * Forwards hint requests to the animator and sprite renderer on the marker's own object. Both are
 * looked up on every call and nothing is cached, so a marker lacking one of them ignores the calls
 * that need it.
 */
#include "core/HintEffectSquare.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

#include <utility>

namespace bv
{

Animator* HintEffectSquare::GetAnimator() const
{
    return gameObject().GetComponent<Animator>();
}

SpriteRenderer* HintEffectSquare::GetRenderer() const
{
    return gameObject().GetComponent<SpriteRenderer>();
}

void HintEffectSquare::SetSprite(std::shared_ptr<Sprite> sprite)
{
    if (SpriteRenderer* renderer = GetRenderer())
        renderer->sprite = std::move(sprite);
}

void HintEffectSquare::SetAlpha(float alpha)
{
    // The whole colour is replaced, so a tint set elsewhere on the renderer is lost.
    if (SpriteRenderer* renderer = GetRenderer())
        renderer->color = Color::White().WithAlpha(alpha);
}

void HintEffectSquare::ShowHint()
{
    if (Animator* animator = GetAnimator())
        animator->SetTrigger("HintOn");
}

void HintEffectSquare::FadeHint()
{
    if (Animator* animator = GetAnimator())
        animator->SetTrigger("HintOff");
}

void HintEffectSquare::SetBlink(bool on)
{
    if (Animator* animator = GetAnimator())
        animator->SetBool("Blink", on);
}

void HintEffectSquare::SetVisible(bool visible)
{
    // Switches the whole object, not just its renderer.
    gameObject().SetActive(visible);
}

} // namespace bv
