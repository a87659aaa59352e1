#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace bv
{

class UseFeatureBtnAbstract;

/// Sets the aids up once the start sequence has read the game's configuration: the header
/// and every feature button of the scene, once.
class GameAidsStarter : public Behaviour<GameAidsStarter>
{
public:
    /// The starter of the loaded game scene.
    static inline Ref<GameAidsStarter> instance;

    std::vector<Ref<UseFeatureBtnAbstract>> m_featureButtons;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
};

} // namespace bv
