#pragma once
// The skip button: throws the current figure away, as many times per game as the feature's
// value allows. A skip can be rolled back like a move.
#include "core/UseFeatureBtnAbstract.h"
#include "foundation/Event.h"

namespace bv
{

class UseSkipFigureBtn : public Behaviour<UseSkipFigureBtn, UseFeatureBtnAbstract>
{
public:
    /// Raised for an accepted skip, after the state was saved; the spawner deals anew.
    static inline Event<> SkipFigureBtnDownEven;

    /// Also hands the skips to the scene's spawner from now on.
    void InitBtn() override;
    void UseFeature() override;
    [[nodiscard]] std::string_view FeatureName() const override { return "SkipFigure"; }

    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    EventToken m_spawnerSubscription;
};

} // namespace bv
