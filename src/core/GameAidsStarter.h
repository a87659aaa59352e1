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
    std::vector<Ref<UseFeatureBtnAbstract>> m_featureButtons;

    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
};

} // namespace bv
