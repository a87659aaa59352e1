/*
 * Works out an achievement's state from two stored numbers, the progress and the count of
 * collected stages, which are read afresh at each question. Progress decides which stage is
 * reached; the collected count decides which threshold and gems come next, so a player can be
 * several stages ahead of what was collected. GameAchievements owns the counting objects between
 * Subscribe and Unsubscribe.
 */
#include "progression/AchievementRules.h"

#include "foundation/EventManager.h"
#include "progression/User.h"
#include "store/Data.h"

namespace bv
{

std::unique_ptr<AchievementTypeAbstract> AchievementRules::GetAchType(int typeID)
{
    switch (typeID)
    {
    case 1:
        return std::make_unique<AchScorePoints>();
    case 2:
        return std::make_unique<AchDropRows>();
    case 3:
        return std::make_unique<AchDrawFigures>();
    case 4:
        return std::make_unique<AchCompletedTasks>();
    case 5:
        return std::make_unique<AchDropTopRows>();
    case 6:
        return std::make_unique<AchCleanField>();
    case 7:
        return std::make_unique<AchMakeCombo>();
    case 8:
        return std::make_unique<AchMadeRecord>();
    default:
        return nullptr;
    }
}

std::unique_ptr<AchievementTypeAbstract>
AchievementRules::MakeCounter(const Achievement& achievement)
{
    std::unique_ptr<AchievementTypeAbstract> counter = GetAchType(achievement.typeID);
    if (!counter)
        return nullptr;
    counter->SetAchievement(achievement);
    AchievementTypeAbstract* self = counter.get();
    // The callback holds a plain pointer to the counter that stores it. Moving the unique_ptr
    // leaves the object where it is, so the pointer stays good for the counter's lifetime.
    counter->SetCallbackAction(
        [self]
        {
            DelegateExtensions::SafeInvoke(EventManager::AchievementCompletedEvent,
                                           self->GetAchievement());
        });
    return counter;
}

std::string AchievementRules::KeyStem(const Achievement& achievement)
{
    return std::to_string(achievement.gameID + achievement.typeID + achievement.id);
}

int AchievementRules::GetProgress(const Achievement& achievement)
{
    return Data::GetInt(KeyStem(achievement) + "Progress");
}

void AchievementRules::SetProgress(const Achievement& achievement, int value)
{
    Data::SetCounter(value, KeyStem(achievement) + "Progress");
}

int AchievementRules::GetAwardedLvl(const Achievement& achievement)
{
    return Data::GetInt(KeyStem(achievement) + "awarded");
}

void AchievementRules::SetAwardedLvl(const Achievement& achievement, int stages)
{
    Data::SetInt(stages, KeyStem(achievement) + "awarded");
}

int AchievementRules::GetCurrLevel(const Achievement& achievement)
{
    const int progress = GetProgress(achievement);
    int level = 0;
    // Relies on ascending thresholds. With 10, 50, 100 and progress 50 the loop passes 10 and 50
    // and returns 2; the result equals the list's size once all are reached.
    while (level < static_cast<int>(achievement.achValues.size()) &&
           achievement.achValues[level] <= progress)
        ++level;
    return level;
}

int AchievementRules::GetCurrTaskValue(const Achievement& achievement)
{
    const std::vector<int>& thresholds = achievement.achValues;
    if (thresholds.empty())
        return 0;
    // Goes by collected stages, not progress: with thresholds 10, 50, 100, progress 60 and nothing
    // collected, the target is still 10.
    const int collected = GetAwardedLvl(achievement);
    if (collected >= static_cast<int>(thresholds.size()))
        return thresholds.back();
    return thresholds[std::max(collected, 0)];
}

int AchievementRules::GetCurrAwardValue(const Achievement& achievement)
{
    const int collected = GetAwardedLvl(achievement);
    // Checked against awardGems itself, whose length is separate from that of achValues.
    if (collected < 0 || collected >= static_cast<int>(achievement.awardGems.size()))
        return 0;
    return achievement.awardGems[collected];
}

bool AchievementRules::CurrentTaskIsDone(const Achievement& achievement)
{
    return GetProgress(achievement) >= GetCurrTaskValue(achievement);
}

bool AchievementRules::IsCompletelyAwarded(const Achievement& achievement)
{
    return GetAwardedLvl(achievement) >= static_cast<int>(achievement.achValues.size());
}

bool AchievementRules::CanCollect(const Achievement& achievement)
{
    // The first test is needed because GetCurrTaskValue keeps returning the last threshold after
    // the final stage, which the progress still meets. It also rules out an empty threshold list.
    return !IsCompletelyAwarded(achievement) && CurrentTaskIsDone(achievement);
}

bool AchievementRules::OnGetAwardBtnDown(const Achievement& achievement)
{
    if (!CanCollect(achievement))
        return false;
    // Read before the collected count goes up, as the count selects the stage being paid. Each
    // call collects one stage: progress 60 against 10, 50, 100 allows two calls, and the third
    // returns false.
    const int gems = GetCurrAwardValue(achievement);
    DelegateExtensions::SafeInvoke(EventManager::AchievementWasAwardedEvent, achievement);
    DelegateExtensions::SafeInvoke(EventManager::GemsEarningEvent, std::string(kGemsReason), gems);
    SetAwardedLvl(achievement, GetAwardedLvl(achievement) + 1);
    User::Instance().ChangeGems(gems);
    return true;
}

void GameAchievements::Subscribe(const std::vector<Achievement>& achievements)
{
    Unsubscribe();
    for (const Achievement& achievement : achievements)
    {
        std::unique_ptr<AchievementTypeAbstract> counter =
            AchievementRules::MakeCounter(achievement);
        // Achievements of an unknown type are skipped, so m_counters can be shorter than the list,
        // and IsSubscribed() stays false if none gets a counter.
        if (!counter)
            continue;
        counter->Subscribe();
        m_counters.push_back(std::move(counter));
    }
}

void GameAchievements::Unsubscribe()
{
    // Counters are unsubscribed while they still exist; clear() then destroys them. With no
    // counters this does nothing, so Subscribe can call it every time.
    for (const std::unique_ptr<AchievementTypeAbstract>& counter : m_counters)
        counter->Unsubscribe();
    m_counters.clear();
}

} // namespace bv
