#pragma once
// Sounds and music. Clips are WAV files under content/sounds/ or made by code; playback is
// silent on the headless backend (the calls still record what would play).
#include "engine/Component.h"

#include <cstdint>
#include <future>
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
    /// Samples still being made (on a worker): the clip waits for them on first read, and a
    /// source asked to play it before they are there starts when they come (music) or drops
    /// the sound (effects).
    static std::shared_ptr<AudioClip> FromFuture(std::string name, int sampleRate,
                                                 std::shared_future<std::vector<int16_t>> samples);
    /// Reads a WAV file (any format SDL reads, mixed down to 16-bit mono at its own rate),
    /// by path or relative to the content folder; none (and one log line) when it cannot.
    /// The clip is named after the file without its extension.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& file);
    /// Writes the clip as a 16-bit mono WAV file; false (and a log line) when it cannot.
    bool SaveWav(const std::string& file) const;
    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] float Length() const;
    [[nodiscard]] int SampleRate() const { return m_sampleRate; }
    /// Waits for samples still being made.
    [[nodiscard]] const std::vector<int16_t>& Samples() const;
    /// The samples are there (reading them does not wait).
    [[nodiscard]] bool IsReady() const;
    mutable void* backendChunk = nullptr;
    ~AudioClip();

private:
    std::string m_name;
    int m_sampleRate = 22050;
    mutable std::vector<int16_t> m_samples;
    mutable std::shared_future<std::vector<int16_t>> m_pending;
};

class AudioSource : public Behaviour<AudioSource>
{
public:
    AudioSource() = default;
    // A copy has the settings but plays nothing yet.
    AudioSource(const AudioSource& o)
        : Behaviour<AudioSource>(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute)
    {
    }

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;

    /// Starts `clip` from its beginning (restarting it when it plays). A disabled source or
    /// one without a clip plays nothing.
    void Play();
    /// Plays a clip over whatever this source plays; IsPlaying does not see it.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
    void Stop();
    /// The clip started by Play is still sounding: looping, or not yet at its end (headless:
    /// measured in unscaled time).
    [[nodiscard]] bool IsPlaying() const;
    /// Follows changes of `volume` and `mute` while playing.
    void Update() override;
    void OnDisable() override;

    /// Names of clips started since the last call, oldest first (headless tests read what
    /// played). Keeps the last few thousand.
    [[nodiscard]] static std::vector<std::string> TakePlayed();
    /// Whether sound reaches a device (false headless, or when no device could be opened;
    /// false too while the device is still being opened, off the start-up path).
    [[nodiscard]] static bool IsAudible();
    /// While the window is hidden or minimised: every sound stands paused (and goes on when
    /// the window is back), one-shots are dropped and a new Play starts paused.
    [[nodiscard]] static bool IsMuted();
    /// Waits until the device has been opened or found missing (tests, shutdown).
    static void WaitForDevice();

private:
    /// Starts the clip on a mixer channel when the device and the samples are there.
    bool StartChannel();

    int m_channel = -1;
    bool m_playing = false;   // Play was called and Stop was not
    double m_startTime = 0.0; // unscaled seconds at Play
    float m_appliedVolume = -1.0f;
};

} // namespace bv
