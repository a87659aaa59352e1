#include "services/FeedbackHistory.h"

#include <algorithm>

namespace bv
{

void FeedbackHistory::RecordSound(std::string_view key)
{
    // The ring's slot for the n-th sound is n modulo its size, so the count alone tells
    // where the oldest kept one is.
    s_sounds[static_cast<size_t>(s_soundCount) % kKeptSounds].assign(key);
    ++s_soundCount;
}

void FeedbackHistory::RecordVibration()
{
    ++s_vibrationCount;
}

std::vector<std::string> FeedbackHistory::RecentSounds()
{
    const auto count = static_cast<size_t>(s_soundCount);
    const size_t kept = std::min(count, kKeptSounds);
    std::vector<std::string> sounds;
    sounds.reserve(kept);
    for (size_t n = count - kept; n < count; ++n)
        sounds.push_back(s_sounds[n % kKeptSounds]);
    return sounds;
}

void FeedbackHistory::Clear()
{
    for (std::string& sound : s_sounds)
        sound.clear();
    s_soundCount = 0;
    s_vibrationCount = 0;
}

} // namespace bv
