#include "progression/Task.h"

#include "progression/RecordJson.h"

namespace bv
{

Task Task::FromJson(const Json& json)
{
    return record::FromFields<Task>(json);
}

Json Task::ToJson(bool isComplete) const
{
    Json json = record::ToFields(*this);
    json["IsComplete"] = isComplete;
    return json;
}

} // namespace bv
