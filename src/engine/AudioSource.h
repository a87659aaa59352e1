#pragma once
// Sounds and music. Clips are WAV files under content/sounds/ or made by code; playback is
// silent on the headless backend (the calls still record what would play).
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bv
{

class AudioClip
{
public:
    /// 16-bit signed mono samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate,
                                                  std::vector<int16_t> samples);
    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] float Length() const;
    [[nodiscard]] int SampleRate() const { return m_sampleRate; }
    [[nodiscard]] const std::vector<int16_t>& Samples() const { return m_samples; }
    mutable void* backendChunk = nullptr;
    ~AudioClip();

private:
    std::string m_name;
    int m_sampleRate = 22050;
    std::vector<int16_t> m_samples;
};

class AudioSource : public Behaviour<AudioSource>
{
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
    void Stop();
    [[nodiscard]] bool IsPlaying() const;
    void OnDisable() override;

    /// Names of clips started since the last call (headless tests read what played).
    [[nodiscard]] static std::vector<std::string> TakePlayed();

private:
    int m_channel = -1;
};

} // namespace bv
