#pragma once
// Chooses the menu scenario to start and keeps which tutorials are finished. It lives for
// the whole run; each scene that offers scenarios hands it its own list when it is built, so
// a list never points into a scene that is gone.
#include "engine/Ref.h"
#include "foundation/SingletonComponent.h"
#include "tutorials/TutorialScenario.h"

#include <vector>

namespace bv
{

class TutorialScenarioAbstract;
struct Feature;

class TutorialController : public SingletonComponent<TutorialController>
{
public:
    /// The scenarios the loaded scene offers, tried in this order.
    void SetScenarios(std::vector<Ref<TutorialScenarioAbstract>> scenarios);
    [[nodiscard]] const std::vector<Ref<TutorialScenarioAbstract>>& AllScenarios() const
    {
        return m_scenarios;
    }
    /// The scenario started last; none once its scene is gone.
    [[nodiscard]] TutorialScenarioAbstract* CurrScenario() const;
    /// Whether the scenario started last is still running.
    [[nodiscard]] bool IsScenarioRunning() const;

    /// Starts the first scenario of the list that may start; false when none may. At most
    /// one starts per call, and none while one runs.
    bool TryInitTutorialOnTabsScreen();

    /// Stores the scenario as finished for good.
    static void FinishTutorial(TutorialScenario scenario);
    /// True only for a flag stored as finished. A flag that holds anything else was damaged:
    /// it is dropped, so the tutorial plays again and stores a sound flag when it ends.
    [[nodiscard]] static bool IsTutorialFinished(TutorialScenario scenario);

    /// A player who buys a feature on their own needs no scenario to show how.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFeatureBought(const Feature& feature);
    std::vector<Ref<TutorialScenarioAbstract>> m_scenarios;
    Ref<TutorialScenarioAbstract> m_currScenario;
};

} // namespace bv
