/*
 * Moves and sizes a single block between its birth and its placement. TriggerBirth starts a clip,
 * the handler hooked in OnEnable calls SetBorn when that clip ends, and from then on
 * FigureLateUpdate eases the scale to the slot's size. The glide to the slot does not wait for the
 * birth. A press on the block is passed to the GameHeader as a request to switch figures.
 */
#include "games/dravik/Block_Dravik.h"

#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{
// Applied once per frame without the frame time: a gap of 1 becomes 0.85, then 0.7225.
constexpr float kRestFraction = 0.15f; // share of the way to the slot covered each frame
constexpr float kScaleSpeed = 15.0f;   // scale approach per second
constexpr float kSnapDistance = 0.05f; // closer than this the block sits exactly at rest
} // namespace

SpriteRenderer* Block_Dravik::Renderer()
{
    if (!m_renderer)
        if (auto* renderer = gameObject().GetComponent<SpriteRenderer>())
            m_renderer = renderer->RefAs<SpriteRenderer>();
    return m_renderer.Get();
}

Animator* Block_Dravik::GetAnimator() const
{
    return gameObject().GetComponent<Animator>();
}

Vec2 Block_Dravik::CenterOfFigure() const
{
    // The picture is drawn centred on the block's position.
    return transform().Position().XY();
}

void Block_Dravik::SetSortingLayer(const std::string& layer)
{
    if (SpriteRenderer* renderer = Renderer())
        renderer->sortingLayer = layer;
}

const std::vector<Vec2>& Block_Dravik::GetAvaliablePlaceOnGrid()
{
    m_avaliablePlaceOnGrid.clear();
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return m_avaliablePlaceOnGrid;
    // Each column is scanned upwards before the next one. With (0,0) taken and both (0,1) and
    // (1,0) empty, the answer is (0,1).
    for (int x = 0; x < grid->Columns(); ++x)
        for (int y = 0; y < grid->Rows(); ++y)
            if (const GridCell* cell = grid->GetCell(x, y);
                cell && cell->gameObject().CompareTag("Empty"))
            {
                m_avaliablePlaceOnGrid.push_back({static_cast<float>(x), static_cast<float>(y)});
                return m_avaliablePlaceOnGrid;
            }
    return m_avaliablePlaceOnGrid;
}

void Block_Dravik::OnEnable()
{
    Figure::OnEnable();
    // The birth clips end the birth; a copy hooks its own animator.
    if (Animator* animator = GetAnimator())
    {
        // The handler holds a reference instead of the raw pointer, so a clip that ends after the
        // block is gone does nothing.
        Ref<Block_Dravik> self = RefAs<Block_Dravik>();
        animator->onClipEnd = [self](const std::string& state)
        {
            if (state != kBornNextState && state != kBornCurrentState)
                return;
            if (Block_Dravik* block = self.Get())
                block->SetBorn();
        };
    }
}

void Block_Dravik::TriggerBirth(const std::string& trigger)
{
    Animator* animator = GetAnimator();
    if (!animator || !animator->Enabled())
    {
        // Nothing to play (or born already): the block simply takes its size.
        m_wasBorn = true;
        return;
    }
    // While this is false, FigureLateUpdate leaves the scale alone.
    m_wasBorn = false;
    animator->SetTrigger(trigger);
}

void Block_Dravik::SetBorn()
{
    // A stopped animator also makes a later TriggerBirth take its short path, so a born block is
    // not born again.
    if (Animator* animator = GetAnimator())
        animator->SetEnabled(false);
    m_wasBorn = true;
}

bool Block_Dravik::IsPressedOn() const
{
    if (!Input::IsPressBegan())
        return false;
    const Camera* camera = Camera::Main();
    const auto* own = gameObject().GetComponent<BoxCollider2D>();
    if (!camera || !own || !own->Enabled())
        return false;
    return own->OverlapPoint(camera->ScreenToWorldPoint(Input::PressPosition()).XY());
}

void Block_Dravik::FigureLateUpdate()
{
    // This stands before the exit for drawn blocks, so a press is noticed in either case.
    if (IsPressedOn())
        if (GameHeader* header = GameHeader::instance.Get())
            header->SwitchFigures();
    if (m_isDrawed)
        return;
    Transform& t = transform();
    if (m_wasBorn)
    {
        // At 60 frames per second the share is 15/60 = 0.25. The clamp makes a frame longer than
        // 1/15 s land on the target instead of overshooting it.
        const float k = std::clamp(Time::DeltaTime() * kScaleSpeed, 0.0f, 1.0f);
        t.SetLocalScale(Lerp(t.LocalScale(), m_targetScale, k));
    }
    const Vec3 p = t.LocalPosition();
    Vec3 next{Lerp(p.x, InactivePosition.x, kRestFraction),
              Lerp(p.y, InactivePosition.y, kRestFraction), p.z};
    const float dx = next.x - InactivePosition.x;
    const float dy = next.y - InactivePosition.y;
    // Easing alone would keep closing in without arriving. From 1 unit away the gap is about 0.054
    // after 18 frames and 0.046 after 19, where it snaps.
    if (std::sqrt(dx * dx + dy * dy) < kSnapDistance)
        next = {InactivePosition.x, InactivePosition.y, p.z};
    t.SetLocalPosition(next);
}

} // namespace bv
