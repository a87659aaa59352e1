/*
 * Starts the first willing scenario from the list a scene hands over, and reads and writes the
 * finished flags. The list and the current scenario are held as Refs, looked up again at each use,
 * so a lookup may give null. Flags are keyed by the scenario's name, written through Data but read
 * as raw integers, which lets a damaged value be told from a plain 0.
 */
#include "tutorials/TutorialController.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "store/Data.h"
#include "tutorials/TutorialScenarioAbstract.h"

#include <utility>

namespace bv
{

namespace
{
// Read back when the key holds a text or nothing; no flag is ever stored with it.
constexpr int kNoFlag = -1;
} // namespace

void TutorialController::SetScenarios(std::vector<Ref<TutorialScenarioAbstract>> scenarios)
{
    m_scenarios = std::move(scenarios);
}

TutorialScenarioAbstract* TutorialController::CurrScenario() const
{
    return m_currScenario.Get();
}

bool TutorialController::IsScenarioRunning() const
{
    const TutorialScenarioAbstract* scenario = m_currScenario.Get();
    return scenario && scenario->IsRunning();
}

bool TutorialController::TryInitTutorialOnTabsScreen()
{
    if (IsScenarioRunning())
        return false;
    for (const Ref<TutorialScenarioAbstract>& ref : m_scenarios)
    {
        TutorialScenarioAbstract* scenario = ref.Get();
        if (!scenario || !scenario->CanIStartTutorial())
            continue;
        // Set before StartTutorial, because that call raises events whose listeners may ask for
        // the current scenario.
        m_currScenario = ref;
        scenario->StartTutorial();
        return true;
    }
    return false;
}

void TutorialController::OnEnable()
{
    EventManager::FeatureHasBeenBoughtEvent.Subscribe(this, &TutorialController::OnFeatureBought);
}

void TutorialController::OnDisable()
{
    EventManager::FeatureHasBeenBoughtEvent.Unsubscribe(this, &TutorialController::OnFeatureBought);
}

void TutorialController::OnFeatureBought(const Feature& /*feature*/)
{
    // The feature scenario, running, ends here with the menu given back.
    if (TutorialScenarioAbstract* running = CurrScenario();
        running && running->IsRunning() && running->MyScenario() == TutorialScenario::BuyFeature)
        running->SkipTutorial();
    // Runs even when no scenario was started; after a skip it only stores the same flag again.
    FinishTutorial(TutorialScenario::BuyFeature);
}

void TutorialController::FinishTutorial(TutorialScenario scenario)
{
    Data::SetBool(true, ToString(scenario));
}

bool TutorialController::IsTutorialFinished(TutorialScenario scenario)
{
    const std::string key = ToString(scenario);
    const int value = KeyValueStore::Current().GetInt(key, kNoFlag);
    if (value == 1)
        return true;
    // 0 is a sound unfinished flag. A stored text and an absent key both read as -1, and
    // ContainsKey tells them apart, so only a damaged entry is logged and deleted.
    if (value != 0 && Data::ContainsKey(key))
    {
        Log::Info("Tutorial {}: its stored flag was damaged; it plays again", key);
        Data::DeleteKey(key);
    }
    return false;
}

} // namespace bv
