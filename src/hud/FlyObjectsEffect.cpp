/*
 * Sends a limited number of template copies from a start point to a counter. The three Show
 * methods differ in template and target; each fixes the target when called and starts its own
 * routine, so flights can overlap. FlyRoutine spawns the copies one after another and hands each
 * to its FlyableObject, which moves and destroys it.
 */
#include "hud/FlyObjectsEffect.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "hud/FlyableObject.h"
#include "hud/GameUIController.h"

#include <algorithm>

namespace bv
{

namespace
{

/// The world point of a screen share (0..1 on each axis); the origin without a camera.
Vec2 ScreenShareInWorld(float x, float y)
{
    const Camera* camera = Camera::Main();
    if (!camera)
        return {};
    return camera->ScreenToWorldPoint({Screen::Width() * x, Screen::Height() * y}).XY();
}

/// Where a counter stands, remembered; the corner point until the scene shows one.
Vec2 FieldPosition(const Ref<Text>& counter, std::optional<Vec2>& remembered, float x)
{
    // A live counter is measured again on each call, so a changed layout is followed. The
    // remembered point serves once the text is gone.
    if (Text* field = counter.Get())
        remembered = GameEffects::WorldPointOf(field->gameObject());
    // Computed once and then kept, so a later camera change does not shift it; only a live counter
    // replaces it.
    if (!remembered)
        remembered = ScreenShareInWorld(x, 1.0f);
    return *remembered;
}

// Draws points in a cube until one lies inside the unit sphere, then drops z. (0.9, 0.9, 0) has
// squared length 1.62 and is drawn again; (0.6, 0.5, 0.4) has 0.77 and gives (0.6, 0.5).
// Flattening the sphere makes points denser near the middle than on an even disc.
Vec2 RandomInsideUnitSphereXY()
{
    while (true)
    {
        const float x = Random::Range(-1.0f, 1.0f);
        const float y = Random::Range(-1.0f, 1.0f);
        const float z = Random::Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f)
            return {x, y};
    }
}

} // namespace

Vec2 FlyObjectsEffect::GoldFieldPosition()
{
    return FieldPosition(m_goldTarget, m_goldFieldPosition, 0.5f);
}

Vec2 FlyObjectsEffect::GemFieldPosition()
{
    return FieldPosition(m_gemsTarget, m_gemFieldPosition, 1.0f);
}

Vec2 FlyObjectsEffect::ExpFieldPosition()
{
    return FieldPosition(m_expTarget, m_expFieldPosition, 0.0f);
}

void FlyObjectsEffect::ShowCoinsEffect(Vec2 startPoint, int objCount)
{
    Fly(m_coinEffectTemplate, startPoint, objCount, GoldFieldPosition());
}

void FlyObjectsEffect::ShowGemsEffect(Vec2 startPoint, int objCount)
{
    Fly(m_gemEffectTemplate, startPoint, objCount, GemFieldPosition());
}

void FlyObjectsEffect::ShowExpEffect(Vec2 startPoint, int objCount)
{
    Fly(m_expEffectTemplate, startPoint, objCount, ExpFieldPosition());
}

void FlyObjectsEffect::Fly(const Ref<GameObject>& objTemplate, Vec2 startPoint, int objCount,
                           Vec2 target)
{
    StartRoutine(FlyRoutine(objTemplate, startPoint, objCount, target));
}

// The template reference is taken by value because the routine outlives the call that started it.
Routine FlyObjectsEffect::FlyRoutine(Ref<GameObject> objTemplate, Vec2 startPoint, int objCount,
                                     Vec2 target)
{
    // Raised once per flight, not per object, and even when the count is zero.
    EventManager::FlyObjectEvent.SafeInvoke();
    // With a limit of 10, 30 coins fly as 10 objects; a zero or negative count spawns none.
    const int count = std::min(objCount, m_objMaxCount);
    for (int i = 0; i < count; ++i)
    {
        const GameObject* original = objTemplate.Get();
        // Checked on each pass, since the template can be destroyed during the wait between two
        // objects.
        if (!original)
            co_return;
        Ref<GameObject> object = Instantiate(*original, &transform());
        // Must be in place before MoveTo, whose routine takes the current scale as the base for
        // its size curve.
        object->transform().SetLocalScale(original->transform().LocalScale());
        object->SetActive(true);
        if (FlyableObject* flyable = object->GetComponent<FlyableObject>())
        {
            flyable->SetWorldPoint(startPoint + RandomInsideUnitSphereXY());
            flyable->MoveTo(target, m_speedMovement, m_objSize);
        }
        co_await Wait::Seconds(m_spawnDelay);
    }
}

void FlyObjectsEffect::Awake()
{
    ClaimSceneInstance(Instance, *this, false);
}

void FlyObjectsEffect::OnDestroy()
{
    ReleaseSceneInstance(Instance, *this);
}

void FlyObjectsEffect::OnCloned(const CloneMap& map)
{
    m_coinEffectTemplate = map.Remap(m_coinEffectTemplate);
    m_gemEffectTemplate = map.Remap(m_gemEffectTemplate);
    m_expEffectTemplate = map.Remap(m_expEffectTemplate);
    m_goldTarget = map.Remap(m_goldTarget);
    m_gemsTarget = map.Remap(m_gemsTarget);
    m_expTarget = map.Remap(m_expTarget);
}

} // namespace bv
