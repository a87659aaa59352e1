#pragma once
// The counting side of achievements: one class per kind of thing counted, each listening to
// the one event that moves it while a game of its achievement's game runs. Progress is kept
// in the store (see AchievementRules); the counting object caches it and raises its callback
// once for every stage threshold it crosses.
#include "foundation/Event.h"
#include "foundation/EventAttachment.h"
#include "progression/Achievement.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace bv
{

class AchievementTypeAbstract : protected EventAttachment
{
public:
    virtual ~AchievementTypeAbstract();
    AchievementTypeAbstract(const AchievementTypeAbstract&) = delete;
    AchievementTypeAbstract& operator=(const AchievementTypeAbstract&) = delete;

    /// Binds a copy of the achievement and reads its stored progress.
    void SetAchievement(const Achievement& achievement);
    /// Run when an event crosses a stage threshold.
    void SetCallbackAction(std::function<void()> action);

    /// Attaches the handler (once; a second call does nothing).
    virtual void Subscribe();
    virtual void Unsubscribe();
    /// Counts one event of the kind with its value (a score, a row count, a combo ...).
    virtual void MakeProgress(int value);

    /// Index of the first threshold above the stored progress; the number of thresholds once
    /// every one is reached.
    [[nodiscard]] int GetCurrentMadeTaskLevel() const;
    /// The cached progress reached the last threshold: nothing counts any more.
    [[nodiscard]] bool AchievementIsDone() const;
    [[nodiscard]] int SavedProgress() const;
    [[nodiscard]] int CurrentProgress() const { return m_currentProgress; }
    [[nodiscard]] const Achievement& GetAchievement() const { return m_achievement; }
    [[nodiscard]] bool IsSubscribed() const { return m_isSubscribed; }

protected:
    AchievementTypeAbstract() = default;

    /// The increment one event adds (types that add up).
    [[nodiscard]] virtual int Increment(int value) = 0;
    virtual void SubscribeToRightEvent(bool subscribe) = 0;

    /// Stores the progress, then runs the callback when it reached `threshold`.
    void StoreAndCheck(int threshold);

    int m_gameId = 0;
    int m_currentProgress = 0;
    std::function<void()> CallBackAction;
    Achievement m_achievement;

private:
    bool m_isSubscribed = false;
};

/// Points scored, added up over every game (a lower score set by the undo aid subtracts).
class AchScorePoints final : public AchievementTypeAbstract
{
public:
    /// A new game counts from a score of 0.
    void Subscribe() override;

protected:
    int Increment(int value) override;
    void SubscribeToRightEvent(bool subscribe) override;

private:
    int m_previousGameScore = 0;
};

/// Rows removed.
class AchDropRows final : public AchievementTypeAbstract
{
protected:
    int Increment(int value) override { return value; }
    void SubscribeToRightEvent(bool subscribe) override;
};

/// Figures placed: one per move.
class AchDrawFigures final : public AchievementTypeAbstract
{
protected:
    int Increment(int /*value*/) override { return 1; }
    void SubscribeToRightEvent(bool subscribe) override;
};

/// Tasks completed.
class AchCompletedTasks final : public AchievementTypeAbstract
{
protected:
    int Increment(int /*value*/) override { return 1; }
    void SubscribeToRightEvent(bool subscribe) override;
};

/// Top rows removed.
class AchDropTopRows final : public AchievementTypeAbstract
{
protected:
    int Increment(int /*value*/) override { return 1; }
    void SubscribeToRightEvent(bool subscribe) override;
};

/// Boards cleared.
class AchCleanField final : public AchievementTypeAbstract
{
protected:
    int Increment(int /*value*/) override { return 1; }
    void SubscribeToRightEvent(bool subscribe) override;
};

/// Moves with a combo multiplier above 1.
class AchMakeCombo final : public AchievementTypeAbstract
{
protected:
    int Increment(int /*combo*/) override { return 1; }
    void SubscribeToRightEvent(bool subscribe) override;
};

/// The best score ever reached in the game.
class AchMadeRecord final : public AchievementTypeAbstract
{
public:
    void MakeProgress(int score) override;

protected:
    int Increment(int /*value*/) override { return 0; }
    void SubscribeToRightEvent(bool subscribe) override;
};

} // namespace bv
