#pragma once
// The game's sounds, made by code instead of shipped as files: short effects for the
// menus and the boards, and two gentle looping music pads.
#include <memory>
#include <string>
#include <vector>

namespace bv
{

class AudioClip;

class SoundBank
{
public:
    static constexpr int kSampleRate = 22050;

    /// Starts making every clip now rather than on first use; later calls do nothing.
    static void Init();
    /// The clip of this name; none for a name the bank does not know. Its samples are made on
    /// a worker from the first call (about a tenth of a second in all, mostly the music) and
    /// the clip waits for them when they are first read. Clips stay valid for the whole run.
    [[nodiscard]] static std::shared_ptr<AudioClip> Get(const std::string& name);
    /// Every name Get knows, effects first, then music.
    [[nodiscard]] static std::vector<std::string> Names();
    /// Whether the clip is meant to loop (the music pads).
    [[nodiscard]] static bool IsMusic(const std::string& name);
};

} // namespace bv
