#pragma once
// What the player lately heard and felt: the last few sounds played, by their sound key, and
// how many sounds and vibrations there were in the run. The audio and vibration controllers
// record here as they play, the automation reads it. Recording copies a short key into a
// fixed ring (no allocation for keys of up to 15 characters); main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

class FeedbackHistory
{
public:
    /// Sounds kept; older ones are only counted.
    static constexpr size_t kKeptSounds = 8;

    static void RecordSound(std::string_view key);
    static void RecordVibration();

    /// The kept sounds, oldest first, newest last.
    [[nodiscard]] static std::vector<std::string> RecentSounds();
    /// Sounds and vibrations since the run began (or the last Clear).
    [[nodiscard]] static int64_t SoundCount() { return s_soundCount; }
    [[nodiscard]] static int64_t VibrationCount() { return s_vibrationCount; }

    /// Forgets everything (a test's fresh start).
    static void Clear();

private:
    static inline std::array<std::string, kKeptSounds> s_sounds;
    static inline int64_t s_soundCount = 0;
    static inline int64_t s_vibrationCount = 0;
};

} // namespace bv
