/*
 * Turns game events into stored achievement progress. Each subclass hooks one event in
 * SubscribeToRightEvent and passes its value to MakeProgress, where Increment makes it a step;
 * AchMadeRecord replaces the total instead. StoreAndCheck then writes the result and compares it
 * with the threshold picked beforehand. SetAchievement has to come before counting, since it
 * supplies the thresholds and the starting progress.
 */
#include "progression/AchievementTypeAbstract.h"

#include "foundation/BoardEvents.h"
#include "foundation/EventManager.h"
#include "progression/AchievementRules.h"
#include "progression/Task.h"

#include <algorithm>

namespace bv
{

AchievementTypeAbstract::~AchievementTypeAbstract()
{
    // The handlers capture this, so they must be detached before the object is gone.
    Detach();
}

void AchievementTypeAbstract::SetAchievement(const Achievement& achievement)
{
    m_achievement = achievement;
    m_gameId = achievement.gameID;
    // The cache starts from the store, so counting resumes from the progress already saved.
    m_currentProgress = SavedProgress();
}

void AchievementTypeAbstract::SetCallbackAction(std::function<void()> action)
{
    CallBackAction = std::move(action);
}

void AchievementTypeAbstract::Subscribe()
{
    if (m_isSubscribed)
        return;
    m_isSubscribed = true;
    SubscribeToRightEvent(true);
}

void AchievementTypeAbstract::Unsubscribe()
{
    m_isSubscribed = false;
    SubscribeToRightEvent(false);
}

void AchievementTypeAbstract::MakeProgress(int value)
{
    if (AchievementIsDone())
        return;
    // Picked before storing, because the stage index comes from the stored progress. With
    // thresholds 10 and 50 and 8 stored, a step of 5 is compared with 10; after storing 13 the
    // lookup would give 50 and the callback would not run.
    const int threshold = m_achievement.achValues[GetCurrentMadeTaskLevel()];
    m_currentProgress += Increment(value);
    StoreAndCheck(threshold);
}

void AchievementTypeAbstract::StoreAndCheck(int threshold)
{
    AchievementRules::SetProgress(m_achievement, m_currentProgress);
    if (m_currentProgress >= threshold && CallBackAction)
        CallBackAction();
}

int AchievementTypeAbstract::GetCurrentMadeTaskLevel() const
{
    const int progress = SavedProgress();
    const std::vector<int>& thresholds = m_achievement.achValues;
    // A threshold equal to the progress counts as reached: with 10 and 50, progress 10 gives index
    // 1 and progress 50 gives 2, one past the last index.
    const auto above = std::find_if(thresholds.begin(), thresholds.end(),
                                    [progress](int threshold) { return threshold > progress; });
    return static_cast<int>(above - thresholds.begin());
}

// The stored level is tested as well as the cache, so a false result means that level is a valid
// index into achValues.
bool AchievementTypeAbstract::AchievementIsDone() const
{
    // Without thresholds there is no stage to reach, so nothing ever counts.
    return m_achievement.achValues.empty() || m_currentProgress >= m_achievement.achValues.back() ||
           GetCurrentMadeTaskLevel() >= static_cast<int>(m_achievement.achValues.size());
}

int AchievementTypeAbstract::SavedProgress() const
{
    return AchievementRules::GetProgress(m_achievement);
}

void AchScorePoints::Subscribe()
{
    m_previousGameScore = 0;
    AchievementTypeAbstract::Subscribe();
}

int AchScorePoints::Increment(int value)
{
    // The event carries the running score, so scores of 30, 50 and 40 give steps of 30, 20 and
    // -10.
    const int delta = value - m_previousGameScore;
    m_previousGameScore = value;
    return delta;
}

void AchScorePoints::SubscribeToRightEvent(bool subscribe)
{
    Attach(EventManager::ChangeScoreEvent, subscribe, [this](int score) { MakeProgress(score); });
}

void AchDropRows::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::DeleteRowsEvent, subscribe, [this](int rows) { MakeProgress(rows); });
}

void AchDrawFigures::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::PlayerMoveEvent, subscribe,
           [this](int score, int /*rows*/, int /*combo*/) { MakeProgress(score); });
}

void AchCompletedTasks::SubscribeToRightEvent(bool subscribe)
{
    Attach(EventManager::CompleteTaskEvent, subscribe, [this](const Task&) { MakeProgress(1); });
}

void AchDropTopRows::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::DeleteTopRowEvent, subscribe, [this] { MakeProgress(1); });
}

void AchCleanField::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::CleanFieldEvent, subscribe, [this] { MakeProgress(1); });
}

void AchMakeCombo::SubscribeToRightEvent(bool subscribe)
{
    Attach(GridEvents::PlayerMoveEvent, subscribe,
           [this](int /*score*/, int /*rows*/, int combo)
           {
               // A combo of 4 still adds 1, since Increment ignores the size.
               if (combo > 1)
                   MakeProgress(combo);
           });
}

void AchMadeRecord::MakeProgress(int score)
{
    // With a best of 80, a score of 80 or less is dropped before anything is stored.
    if (m_currentProgress >= score || AchievementIsDone())
        return;
    const int threshold = m_achievement.achValues[GetCurrentMadeTaskLevel()];
    m_currentProgress = score;
    StoreAndCheck(threshold);
}

void AchMadeRecord::SubscribeToRightEvent(bool subscribe)
{
    Attach(EventManager::ChangeScoreEvent, subscribe, [this](int score) { MakeProgress(score); });
}

} // namespace bv
