/*
 * Builds a task's display texts and its stored JSON form, caching the name inside the task.
 */
#include "progression/Task.h"

#include "progression/RecordJson.h"
#include "progression/TextLookup.h"

#include <fmt/format.h>

namespace bv
{

const std::string& Task::GetNameTranslate() const
{
    // Everything the text depends on goes into this key, so any change to it forces a rebuild.
    std::string source =
        fmt::format("{}|{}|{}|{}|{}", text::Language(), nameKey, TaskValue, timer, IsTotal);
    if (source == m_taskNameSource && !m_taskName.empty())
        return m_taskName;
    std::string name = text::PluralOf(nameKey, TaskValue);
    if (timer > 0)
        name += " " + text::Of("task_lbl_type_timer", std::to_string(timer));
    else if (IsTotal)
        name += " " + text::Of("task_lbl_type_total");
    m_taskName = std::move(name);
    m_taskNameSource = std::move(source);
    return m_taskName;
}

std::string Task::GetHelpDescription() const
{
    return text::Of("task_help_type_" + std::to_string(taskType));
}

Task Task::FromJson(const Json& json)
{
    return record::FromFields<Task>(json);
}

Json Task::ToJson(bool isComplete) const
{
    Json json = record::ToFields(*this);
    // Added separately because the flag is not among the record's fields; FromJson therefore does
    // not read it back.
    json["IsComplete"] = isComplete;
    return json;
}

} // namespace bv
