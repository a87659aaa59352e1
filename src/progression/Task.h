#pragma once
// A task: the template of the configuration ("Tasks" → list name → list) and, once drawn,
// its target, awards and kind.
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <string>

namespace bv
{

struct Task
{
    int id = 0;
    std::string nameKey; // its text has a placeholder for the target value
    int taskLevel = 0;   // difficulty 1..5
    int taskType = 0;    // kind of goal 1..15; 3 has none
    int gameID = 0;
    int featureID = 0; // non-zero: a combo task that follows the game's "Combo" feature
    int xMin = 0;      // inclusive range of the target
    int xMax = 0;
    int awardMin = 0; // gold award range, mapped onto the target range
    int awardMax = 0;
    int xpMin = 0; // experience award range, likewise
    int xpMax = 0;
    int timer = 0;          // seconds of a timer task; 0 when it is not one
    int timerChance = 0;    // percent chance of becoming a timer task
    double timerRate = 0.0; // fraction by which a timer task's target is lowered
    double totalRate = 0.0; // fraction by which a cumulative task's target is raised
    int totalChance = 0;    // percent chance (after the timer chance) of becoming cumulative

    /// What a configuration may hold (BalanceCheck); a taskType without a counting class
    /// counts nothing, so any is taken.
    static constexpr FieldBound kBounds[] = {
        {"id", 0, bounds::kId},
        {"taskLevel", 1, 5},
        {"gameID", 1, bounds::kId},
        {"featureID", 0, bounds::kId},
        {"xMin", 0, bounds::kTarget},
        {"xMax", 0, bounds::kTarget},
        {"awardMin", 0, bounds::kCurrency},
        {"awardMax", 0, bounds::kCurrency},
        {"xpMin", 0, bounds::kExperience},
        {"xpMax", 0, bounds::kExperience},
        {"timer", 0, bounds::kSeconds},
        {"timerChance", 0, bounds::kPercent},
        {"timerRate", 0, 1},
        {"totalRate", 0, 100},
        {"totalChance", 0, bounds::kPercent},
    };
    static constexpr OrderedFields kOrdered[] = {
        {"xMin", "xMax"}, {"awardMin", "awardMax"}, {"xpMin", "xpMax"}};

    // Drawn values (restored when a stored task is read back).
    int TaskValue = 0;
    int AwardGold = 0;
    int AwardXP = 0;
    bool IsTotal = false;
    bool IsTimer = false;
    // The last display name and what it was built from (language, target, timer, kind).
    mutable std::string m_taskName;
    mutable std::string m_taskNameSource;

    /// The display name: the plural form of the name with the target, followed by the
    /// timer's seconds ("task_lbl_type_timer") or the cumulative mark ("task_lbl_type_total").
    /// Kept until the language or the drawn values change.
    [[nodiscard]] const std::string& GetNameTranslate() const;
    /// The help text of the task's kind ("task_help_type_" + taskType).
    [[nodiscard]] std::string GetHelpDescription() const;

    /// The template members, in stored order.
    template <class Self, class Visit> static void TemplateFields(Self& self, Visit&& visit)
    {
        visit("id", self.id);
        visit("nameKey", self.nameKey);
        visit("taskLevel", self.taskLevel);
        visit("taskType", self.taskType);
        visit("gameID", self.gameID);
        visit("featureID", self.featureID);
        visit("xMin", self.xMin);
        visit("xMax", self.xMax);
        visit("awardMin", self.awardMin);
        visit("awardMax", self.awardMax);
        visit("xpMin", self.xpMin);
        visit("xpMax", self.xpMax);
        visit("timer", self.timer);
        visit("timerChance", self.timerChance);
        visit("timerRate", self.timerRate);
        visit("totalRate", self.totalRate);
        visit("totalChance", self.totalChance);
    }
    /// Template and drawn members, in stored order.
    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        TemplateFields(self, visit);
        visit("TaskValue", self.TaskValue);
        visit("AwardGold", self.AwardGold);
        visit("AwardXP", self.AwardXP);
        visit("IsTotal", self.IsTotal);
        visit("IsTimer", self.IsTimer);
    }

    /// Reads template and, when present, drawn members. Throws RecordError on a member of
    /// the wrong kind.
    [[nodiscard]] static Task FromJson(const Json& json);
    /// The stored form: template and drawn members followed by the completion flag.
    [[nodiscard]] Json ToJson(bool isComplete = false) const;
};

} // namespace bv
