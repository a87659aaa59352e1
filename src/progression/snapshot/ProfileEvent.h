#pragma once
// One entry of the profile events journal: a numbered change of the player's economy or
// progress, as the profile service receives it in the snapshot.
#include "engine/JsonFwd.h"

#include <optional>
#include <string>

namespace bv
{

struct ProfileEvent
{
    int num = 0;      // sequence number, from the stored "EventsCount"
    std::string name; // e.g. "gold_changed"
    std::string val;  // the value as text
    std::string time; // the device's local date and time when it was made

    bool operator==(const ProfileEvent&) const = default;

    /// {"num", "name", "val", "time"}.
    [[nodiscard]] Json ToJson() const;
    /// None when a member is missing or of another kind.
    [[nodiscard]] static std::optional<ProfileEvent> FromJson(const Json& json);
};

} // namespace bv
