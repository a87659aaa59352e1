#include "games/zibba/FigureZibba.h"

#include "core/GameController.h"
#include "core/GameHeader.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"

namespace bv
{

std::shared_ptr<Sprite> FigureZibba::MySprite() const
{
    return IsGold && m_goldSprite ? m_goldSprite : Figure::MySprite();
}

std::shared_ptr<Sprite> FigureZibba::RandomSprite() const
{
    // Gold cells all look alike, so that a player reads them at a glance.
    return IsGold && m_goldSprite ? m_goldSprite : Figure::RandomSprite();
}

std::shared_ptr<Sprite> FigureZibba::HighlightSprite() const
{
    return IsGold && m_goldHighlightSprite ? m_goldHighlightSprite : Figure::HighlightSprite();
}

void FigureZibba::MakeGold()
{
    IsGold = true;
    if (!m_goldSprite)
        return;
    for (const Transform* block : transform().Children())
        if (auto* renderer = block->gameObject().GetComponent<SpriteRenderer>())
            renderer->sprite = m_goldSprite;
}

bool FigureZibba::IsPressOnMe() const
{
    const auto* box = gameObject().GetComponent<BoxCollider2D>();
    const Camera* camera = Camera::Main();
    if (!box || !box->Enabled() || !camera)
        return false;
    return box->OverlapPoint(camera->ScreenToWorldPoint(Input::PressPosition()).XY());
}

void FigureZibba::FigureLateUpdate()
{
    if (m_isDrawed)
        return;
    const GameController* controller = GameController::instance.Get();
    // Nothing answers touches while the game is paused (the checks between moves, the end).
    const bool playing = controller && !controller->IsPause;
    if (playing && FigType != FigureType::Next && Input::IsPressBegan() && IsPressOnMe())
        if (GameHeader* header = GameHeader::instance.Get())
            header->SwitchFigures();
    MoveToRest();
}

} // namespace bv
