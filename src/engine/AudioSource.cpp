#include "engine/AudioSource.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/detail/Systems.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>

namespace bv
{

namespace
{

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;
constexpr int kMixChannels = 32;
constexpr size_t kPlayedKept = 4096;

bool s_audible = false;         // a device is open and sound reaches it
bool s_startedSdlAudio = false; // we initialised SDL's audio subsystem (and quit it again)
bool s_muted = false;           // the window is hidden: every channel stands paused
// The device is opened on a worker: looking for one that is not there costs a tenth of a
// second, which start-up does not wait for. Until it is done the game is silent.
std::thread s_deviceOpener;
std::atomic<bool> s_deviceOpened{false};
std::string s_deviceWarning; // written by the worker, logged by the main thread after the join
std::vector<AudioSource*> s_channelOwners; // which source's Play holds each mixer channel
// Never destroyed: clips kept in static caches are released after this file's statics.
std::unordered_set<const AudioClip*>& ClipsWithChunks()
{
    static auto* clips = new std::unordered_set<const AudioClip*>();
    return *clips;
}
std::vector<std::string> s_played;

void RecordPlayed(const std::string& name)
{
    if (s_played.size() >= kPlayedKept)
        s_played.erase(s_played.begin(), s_played.begin() + kPlayedKept / 4);
    s_played.push_back(name);
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

/// A whole 16-bit mono PCM WAV file in memory.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4); // format chunk size
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, static_cast<uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<uint32_t>(sampleRate) * 2, 4); // bytes per second
    PutLe(out, 2, 2);                                     // block align
    PutLe(out, 16, 2);                                    // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples)
        PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

/// Whether the device is open; joins the worker once it has finished.
bool Audible()
{
    if (s_deviceOpener.joinable())
    {
        if (!s_deviceOpened.load(std::memory_order_acquire))
            return false;
        AudioSource::WaitForDevice();
    }
    return s_audible;
}

/// Runs on the worker: SDL's audio and the mixer, nothing the main thread touches meanwhile.
void OpenDevice()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO))
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        {
            s_deviceWarning = SDL_GetError();
            s_deviceOpened.store(true, std::memory_order_release);
            return;
        }
        s_startedSdlAudio = true;
    }
    if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kDeviceBufferFrames) < 0)
    {
        s_deviceWarning = Mix_GetError();
        if (s_startedSdlAudio)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_startedSdlAudio = false;
        s_deviceOpened.store(true, std::memory_order_release);
        return;
    }
    const int channels = Mix_AllocateChannels(kMixChannels);
    s_channelOwners.assign(static_cast<size_t>(std::max(channels, 0)), nullptr);
    s_audible = true;
    s_deviceOpened.store(true, std::memory_order_release);
}

/// The clip converted to the device's format, made on first use; none while its samples are
/// still being made.
Mix_Chunk* ChunkOf(const AudioClip& clip)
{
    if (clip.backendChunk)
        return static_cast<Mix_Chunk*>(clip.backendChunk);
    if (!clip.IsReady() || clip.Samples().empty())
        return nullptr;
    std::vector<uint8_t> wav = EncodeWav(clip.Samples(), clip.SampleRate());
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk)
    {
        Log::Warning("Audio: cannot prepare {}: {}", clip.Name(), Mix_GetError());
        return nullptr;
    }
    clip.backendChunk = chunk;
    ClipsWithChunks().insert(&clip);
    return chunk;
}

void FreeChunk(const AudioClip& clip)
{
    if (!clip.backendChunk)
        return;
    // Freeing a chunk halts the channels that play it.
    Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.backendChunk));
    clip.backendChunk = nullptr;
    ClipsWithChunks().erase(&clip);
}

int ToMixVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::filesystem::path ResolveContentPath(const std::string& file)
{
    std::filesystem::path path(file);
    std::error_code ec;
    if (path.is_absolute() || std::filesystem::exists(path, ec))
        return path;
    return Resources::Root() / path;
}

} // namespace

// ---- AudioClip ----

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                  std::vector<int16_t> samples)
{
    auto clip = std::make_shared<AudioClip>();
    clip->m_name = std::move(name);
    clip->m_sampleRate = std::max(sampleRate, 1);
    clip->m_samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file)
{
    const std::filesystem::path path = ResolveContentPath(file);
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length))
    {
        Log::Warning("Audio: cannot read {}: {}", path.string(), SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) <
        0)
    {
        Log::Warning("Audio: cannot convert {}: {}", path.string(), SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<uint8_t> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
    {
        Log::Warning("Audio: cannot convert {}: {}", path.string(), SDL_GetError());
        return nullptr;
    }
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<int16_t> samples(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return FromSamples(path.stem().string(), spec.freq, std::move(samples));
}

bool AudioClip::SaveWav(const std::string& file) const
{
    const std::vector<uint8_t> wav = EncodeWav(m_samples, m_sampleRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out)
    {
        Log::Warning("Audio: cannot write {}", file);
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromFuture(std::string name, int sampleRate,
                                                 std::shared_future<std::vector<int16_t>> samples)
{
    auto clip = FromSamples(std::move(name), sampleRate, {});
    clip->m_pending = std::move(samples);
    return clip;
}

const std::vector<int16_t>& AudioClip::Samples() const
{
    if (m_pending.valid())
    {
        m_samples = m_pending.get();
        m_pending = {};
    }
    return m_samples;
}

bool AudioClip::IsReady() const
{
    return !m_pending.valid() ||
           m_pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

float AudioClip::Length() const
{
    return static_cast<float>(Samples().size()) / static_cast<float>(m_sampleRate);
}

AudioClip::~AudioClip()
{
    FreeChunk(*this);
}

// ---- AudioSource ----

void AudioSource::Play()
{
    if (!clip || !IsActiveAndEnabled())
        return;
    Stop();
    RecordPlayed(clip->Name());
    m_playing = true;
    m_startTime = Time::RealTime();
    m_appliedVolume = -1.0f;
    StartChannel();
}

bool AudioSource::StartChannel()
{
    if (!Audible())
        return false;
    Mix_Chunk* chunk = ChunkOf(*clip);
    if (!chunk)
        return false;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(s_channelOwners.size()))
        return false; // every channel busy: this sound is dropped
    m_channel = channel;
    s_channelOwners[channel] = this;
    if (s_muted)
        Mix_Pause(channel); // sounds from where it stopped once the window is back
    Update();
    return true;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale)
{
    if (!c || !IsActiveAndEnabled())
        return;
    RecordPlayed(c->Name());
    // A short effect heard after the window comes back would belong to nothing on screen.
    if (!Audible() || mute || s_muted)
        return;
    Mix_Chunk* chunk = ChunkOf(*c);
    if (!chunk)
        return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0 || channel >= static_cast<int>(s_channelOwners.size()))
        return;
    s_channelOwners[channel] = nullptr; // a one-shot is nobody's Play
    Mix_Volume(channel, ToMixVolume(volume * volumeScale));
}

void AudioSource::Stop()
{
    m_playing = false;
    if (m_channel >= 0 && m_channel < static_cast<int>(s_channelOwners.size()) &&
        s_channelOwners[m_channel] == this)
    {
        Mix_HaltChannel(m_channel);
        s_channelOwners[m_channel] = nullptr;
    }
    m_channel = -1;
}

bool AudioSource::IsPlaying() const
{
    if (!m_playing || !clip)
        return false;
    if (!Audible() || m_channel < 0)
        return loop || Time::RealTime() - m_startTime < clip->Length();
    return m_channel >= 0 && m_channel < static_cast<int>(s_channelOwners.size()) &&
           s_channelOwners[m_channel] == this && Mix_Playing(m_channel) != 0 &&
           Mix_GetChunk(m_channel) == clip->backendChunk;
}

void AudioSource::Update()
{
    // Music asked for before the device or its samples were there starts when they are.
    if (m_playing && loop && m_channel < 0 && clip && Audible() && !StartChannel())
        return;
    if (!Audible() || m_channel < 0 || m_channel >= static_cast<int>(s_channelOwners.size()) ||
        s_channelOwners[m_channel] != this)
        return;
    const float wanted = mute ? 0.0f : volume;
    if (wanted == m_appliedVolume)
        return;
    Mix_Volume(m_channel, ToMixVolume(wanted));
    m_appliedVolume = wanted;
}

void AudioSource::OnDisable()
{
    Stop();
}

std::vector<std::string> AudioSource::TakePlayed()
{
    return std::exchange(s_played, {});
}

bool AudioSource::IsAudible()
{
    return Audible();
}

void AudioSource::WaitForDevice()
{
    if (!s_deviceOpener.joinable())
        return;
    s_deviceOpener.join();
    if (!s_deviceWarning.empty())
        Log::Warning("Audio: no sound device ({}); the game stays silent", s_deviceWarning);
    s_deviceWarning.clear();
}

bool AudioSource::IsMuted()
{
    return s_muted;
}

// ---- the mixer's life ----

namespace detail
{

void AudioInit(bool headless)
{
    AudioSource::WaitForDevice();
    s_played.clear();
    s_audible = false;
    s_muted = false;
    if (headless)
        return;
    s_deviceOpened.store(false);
    s_deviceOpener = std::thread(OpenDevice);
}

void AudioSetMuted(bool muted)
{
    if (muted == s_muted)
        return;
    s_muted = muted;
    if (!Audible())
        return;
    if (muted)
    {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    else
    {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void AudioShutdown()
{
    AudioSource::WaitForDevice();
    if (s_audible)
    {
        Mix_HaltChannel(-1);
        // Clips may outlive the device (a sound bank keeps them); their chunks go now.
        std::vector<const AudioClip*> clips(ClipsWithChunks().begin(), ClipsWithChunks().end());
        for (const AudioClip* clip : clips)
            FreeChunk(*clip);
        Mix_CloseAudio();
    }
    ClipsWithChunks().clear();
    s_channelOwners.clear();
    s_audible = false;
    if (s_startedSdlAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_startedSdlAudio = false;
}

} // namespace detail

} // namespace bv
