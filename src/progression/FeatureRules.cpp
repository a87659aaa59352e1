/*
 * Decides whether an upgrade can be bought, carries out the purchase and picks the task that goes
 * with the level reached. No state is kept here: the level lives on the feature, gold and the
 * player's level in User, parents and tasks in Balance. BuyFeature tests neither availability nor
 * gold, so the caller does that first, and GetCurrentTask follows the purchase because it reads
 * the new level.
 */
#include "progression/FeatureRules.h"

#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "progression/Balance.h"
#include "progression/TaskGenerator.h"
#include "progression/User.h"

#include <algorithm>

namespace bv
{

bool FeatureRules::IsAvailabe(const Feature& feature)
{
    if (User::Instance().CurrentLevel().levelValue < feature.GetTierValues().levelRequired)
        return false;
    if (feature.parentID == 0)
        return true;
    const Feature* parent = Balance::Instance().GetFeature(feature.gameID, feature.parentID);
    if (parent == nullptr)
    {
        Log::Info("Feature {} of game {} names a missing parent {}", feature.nameKey,
                  feature.gameID, feature.parentID);
        return false;
    }
    return parent->CurrentLevel() > 0;
}

bool FeatureRules::CanBuy(const Feature& feature)
{
    return IsAvailabe(feature) && !feature.IsLastLevel();
}

void FeatureRules::BuyFeature(Feature& feature)
{
    if (feature.CurrentLevel() <= 0)
        DelegateExtensions::SafeInvoke(EventManager::NewFeatureHasBeenOpenedEvent, feature);
    // The price is read before the level rises, since CurrentPrice would afterwards give the cost
    // of the level after this one.
    User::Instance().ChangeGold(-feature.CurrentPrice());
    feature.SetLevel(feature.CurrentLevel() + 1);
    DelegateExtensions::SafeInvoke(EventManager::FeatureHasBeenBoughtEvent, feature);
}

std::optional<Task> FeatureRules::GetCurrentTask(const Feature& feature)
{
    if (!feature.taskIDs || feature.taskIDs->empty())
        return std::nullopt;
    const std::vector<int>& ids = *feature.taskIDs;
    // Levels 0 and 1 both give index 0. With three ids, level 3 gives index 2 and level 5 falls
    // back to the last id.
    const int index = std::max(feature.CurrentLevel() - 1, 0);
    const int taskId = index < static_cast<int>(ids.size()) ? ids[index] : ids.back();
    const std::vector<Task>& tasks = Balance::Instance().GetTasksListFor(feature.gameID);
    const auto it = std::find_if(tasks.begin(), tasks.end(),
                                 [&](const Task& task) { return task.id == taskId; });
    if (it == tasks.end())
        return std::nullopt;
    // Drawn on a copy: a draw on the template itself would carry a plain task's cleared timer
    // into every later draw.
    Task task = *it;
    TaskGenerator::GenerateValues(task);
    return task;
}

} // namespace bv
