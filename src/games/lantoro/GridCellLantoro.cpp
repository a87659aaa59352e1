#include "games/lantoro/GridCellLantoro.h"

#include "engine/GameObject.h"
#include "engine/Physics2D.h"

namespace bv
{

namespace
{
// Float steps of 0.1 add up to a hair under 1; this close counts as grown.
constexpr float kGrownEpsilon = 1e-4f;
} // namespace

void GridCellLantoro::ShowCell()
{
    StopRoutine(m_grow);
    m_grow = StartRoutine(GrowRoutine());
}

Routine GridCellLantoro::GrowRoutine()
{
    if (Collider2D* collider = Collider())
        collider->SetEnabled(false);
    transform().SetLocalScale(0.0f);
    co_await Wait::Seconds(m_growDelay);
    for (;;)
    {
        const float scale = transform().LocalScale().x + m_growStep;
        if (scale >= 1.0f - kGrownEpsilon)
            break;
        transform().SetLocalScale(scale);
        co_await Wait::NextFrame();
    }
    transform().SetLocalScale(1.0f);
    if (Collider2D* collider = Collider())
        collider->SetEnabled(true);
}

} // namespace bv
