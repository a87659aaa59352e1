#pragma once
// Drawing a concrete task from a template: its target, its gold and experience awards and
// its kind (plain, timer or cumulative), with the level modifiers of the profile. Also the
// questions asked of a task before it is drawn or while it is held.
//
// Rounding: every float-by-integer product is taken in single precision and rounded to the
// nearest integer, halves to the even neighbour.
#include <string>

namespace bv
{

struct Task;

struct AwardRange
{
    int lo = 0;
    int hi = 0;
    bool operator==(const AwardRange&) const = default;
};

class TaskGenerator
{
public:
    TaskGenerator() = delete;

    /// Nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2).
    [[nodiscard]] static int Nearest(float x);

    /// Draws target, awards and kind on `task` in place and returns it. A bonus task takes no
    /// level modifiers and no kind roll.
    static Task& GenerateValues(Task& task);

    /// Number of possible targets: xMax − xMin + 1, at least 1.
    [[nodiscard]] static int RangeQuality(const Task& task);
    /// The bounds an award is drawn in, for an award range mapped onto the target range.
    [[nodiscard]] static AwardRange GetAwardRange(int awardMin, int awardMax, int rangeQuality,
                                                  int taskValue, int xMin);
    /// A gold award for the drawn target, uniform in its AwardRange.
    [[nodiscard]] static int CalculateAwardGold(const Task& task, int rangeQuality);
    [[nodiscard]] static int CalculateAwardXP(const Task& task, int rangeQuality);

    /// Awards += nearest(award × awards), target += nearest(target × targets).
    static void ApplyLevelModifiers(Task& task, float awardModifier, float valueModifier);
    /// The kind for a roll r in 1..100: timer when r ≤ timerChance, cumulative when
    /// r ≤ timerChance + totalChance, else plain (its timer set to 0).
    static void ApplyKindRoll(Task& task, int roll);
    /// Timer task: the target lowered by timerRate; the template's seconds are kept.
    static void SetAsTimerTask(Task& task);
    /// Cumulative task: the target raised by totalRate and rounded up; no timer.
    static void SetAsTotalTask(Task& task);
    /// Rounds a cumulative target above 10 up to a multiple of 5 (≤ 50), 10 (≤ 200),
    /// 50 (≤ 500) or 100; 10 or less stays.
    [[nodiscard]] static int RoundUpTotalValue(int value);

    /// Whether a task with this id is in the configuration's "GameTask" list.
    [[nodiscard]] static bool IsIBonusGameTask(const Task& task);
    /// Whether packs may draw this template now: a combo task tied to the "Combo" feature only
    /// when that feature's value is the task's combo size.
    [[nodiscard]] static bool IsAvaliableType(const Task& task);
    /// The combo size a combo task type counts (2..6 for types 10..14); 0 for other types.
    [[nodiscard]] static int ComboSizeOf(int taskType);

    /// Store key of a cumulative task's progress: "T:" + id, gameID, taskType, TaskValue,
    /// AwardGold, AwardXP in plain decimal.
    [[nodiscard]] static std::string GetDataKey(const Task& task);
    /// Text key of the help of a task type: "task_help_type_" + the type number.
    [[nodiscard]] static std::string GetHelpDescriptionKey(const Task& task);
};

} // namespace bv
