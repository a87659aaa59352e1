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

    /// Makes every clip now (about a tenth of a second, mostly the music) rather than on
    /// first use; later calls do nothing.
    static void Init();
    /// The clip of this name, made on first use (a few milliseconds for an effect); none for
    /// a name the bank does not know. Clips stay valid for the whole run.
    [[nodiscard]] static std::shared_ptr<AudioClip> Get(const std::string& name);
    /// Every name Get knows, effects first, then music.
    [[nodiscard]] static std::vector<std::string> Names();
    /// Whether the clip is meant to loop (the music pads).
    [[nodiscard]] static bool IsMusic(const std::string& name);
};

} // namespace bv
