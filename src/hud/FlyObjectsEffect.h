#pragma once
// Coins, gems and experience stars flying from where they were earned to their counters:
// the counter texts the scene names (the main menu header's), else the top corners of the
// screen (gems right, gold in the middle, experience left). One per scene.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <optional>

namespace bv
{

class Text;

class FlyObjectsEffect : public Behaviour<FlyObjectsEffect>
{
public:
    static inline Ref<FlyObjectsEffect> Instance;

    // Settings of the scene. Templates carry a FlyableObject.
    Ref<GameObject> m_coinEffectTemplate;
    Ref<GameObject> m_gemEffectTemplate;
    Ref<GameObject> m_expEffectTemplate;
    int m_objMaxCount = 10;
    float m_spawnDelay = 0.05f;     // seconds between two objects
    AnimationCurve m_speedMovement; // world units a frame over t (0.1 a frame)
    AnimationCurve m_objSize;       // share of the template's scale over t
    // The counters the objects fly to; none in a scene without them.
    Ref<Text> m_goldTarget;
    Ref<Text> m_gemsTarget;
    Ref<Text> m_expTarget;

    /// Flies up to m_objMaxCount objects from `startPoint` (world) to the counter.
    void ShowCoinsEffect(Vec2 startPoint, int objCount);
    void ShowGemsEffect(Vec2 startPoint, int objCount);
    void ShowExpEffect(Vec2 startPoint, int objCount);

    /// The counters' points as they stand now (world).
    [[nodiscard]] Vec2 GoldFieldPosition();
    [[nodiscard]] Vec2 GemFieldPosition();
    [[nodiscard]] Vec2 ExpFieldPosition();

    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine FlyRoutine(Ref<GameObject> objTemplate, Vec2 startPoint, int objCount, Vec2 target);
    void Fly(const Ref<GameObject>& objTemplate, Vec2 startPoint, int objCount, Vec2 target);

    std::optional<Vec2> m_gemFieldPosition;
    std::optional<Vec2> m_goldFieldPosition;
    std::optional<Vec2> m_expFieldPosition;
};

} // namespace bv
