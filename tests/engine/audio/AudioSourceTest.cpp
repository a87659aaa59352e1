/*
 * Checks how sources start, stop and record sounds, and how clips are made, saved and loaded.
 * Generated clips go into sources on one shared object; each sound that starts leaves its clip's
 * name in a static list, which TakePlayed returns and empties. Most source tests run headless,
 * where playing is followed by stepped time instead of a device. The mixer tests restart the audio
 * system on a chosen SDL driver and put the headless one back afterwards. The clip tests need no
 * engine fixture and work on files in a scratch folder.
 */
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/detail/Systems.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <unistd.h>
#include <vector>

namespace bv
{
namespace
{

constexpr int kRate = 22050;

// A square wave with a period of 50 samples, 25 high and 25 low, which is 441 Hz at this rate. The
// sample count sets the length: 0.5 seconds gives 11025 samples.
std::shared_ptr<AudioClip> Beep(const std::string& name, float seconds)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 50 < 25) ? 8000 : -8000);
    return AudioClip::FromSamples(name, kRate, std::move(samples));
}

/// A folder of its own for files a test writes, removed afterwards.
class ScratchDir
{
public:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. current_test_info() is null outside a running test, so create this only inside one.
    ScratchDir()
        : m_path(std::filesystem::temp_directory_path() /
                 ("bv-audio-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir()
    {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    [[nodiscard]] std::string File(const std::string& name) const
    {
        // Only builds the path; nothing is created, which is how a test gets the name of a missing
        // file.
        return (m_path / name).string();
    }

private:
    std::filesystem::path m_path;
};

void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Appends the lowest `bytes` bytes of v, least significant first, as WAV wants them: 0x1234 with 2
// bytes becomes 0x34, 0x12.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

/// A 16-bit stereo WAV whose every frame is (left, right).
std::vector<uint8_t> StereoWav(int rate, int frames, int16_t left, int16_t right)
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes of the file: a 44-byte header less 8 is 36, plus
    // 4 bytes a frame. 100 frames give 436.
    PutLe(out, 36 + frames * 4, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk: 16 bytes long, PCM, two channels, then the frame rate.
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 2, 2);
    PutLe(out, rate, 4);
    // Bytes per second, then bytes per frame (two channels of 2 bytes), then bits per sample.
    PutLe(out, rate * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, frames * 4, 4);
    for (int i = 0; i < frames; ++i)
    {
        PutLe(out, static_cast<uint16_t>(left), 2);
        PutLe(out, static_cast<uint16_t>(right), 2);
    }
    return out;
}

// The list of played names is shared by all sources, so SetUp empties it; a name left from before
// would otherwise turn up in a test's first TakePlayed.
class AudioSourceTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        m_object = GameObject::Create("Speaker");
        (void)AudioSource::TakePlayed();
    }
    // Each call adds one more source to the same object, so a test can have several side by side.
    // The clip may be null; the object owns the returned source.
    AudioSource& AddSource(std::shared_ptr<AudioClip> clip, bool loop = false)
    {
        auto& source = m_object->AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }

    Ref<GameObject> m_object;
};

using Names = std::vector<std::string>;

TEST_F(AudioSourceTest, HeadlessRecordsWhatStartedInOrderAndTakeEmptiesTheList)
{
    // The expectations below are about the headless backend, so stop if a real device is open.
    ASSERT_FALSE(AudioSource::IsAudible());
    AudioSource& music = AddSource(Beep("Pad", 1.0f), true);
    AudioSource& effects = AddSource(nullptr);
    music.Play();
    effects.PlayOneShot(Beep("Row", 0.1f));
    effects.Play(); // no clip: nothing
    effects.PlayOneShot(nullptr);
    music.Play(); // restarting counts again
    EXPECT_EQ(AudioSource::TakePlayed(), (Names{"Pad", "Row", "Pad"}));
    EXPECT_TRUE(AudioSource::TakePlayed().empty());
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothing)
{
    AudioSource& disabled = AddSource(Beep("Off", 0.2f));
    // Two ways of being off are tried: a disabled component on an active object, and an enabled
    // component on an inactive object.
    disabled.SetEnabled(false);
    disabled.Play();
    disabled.PlayOneShot(Beep("OffShot", 0.2f));
    Ref<GameObject> hidden = GameObject::Create("Hidden");
    auto& inactive = hidden->AddComponent<AudioSource>();
    inactive.clip = Beep("Hidden", 0.2f);
    hidden->SetActive(false);
    inactive.Play();
    EXPECT_TRUE(AudioSource::TakePlayed().empty());
    EXPECT_FALSE(disabled.IsPlaying());
    EXPECT_FALSE(inactive.IsPlaying());
}

TEST_F(AudioSourceTest, HeadlessPlayingLastsAsLongAsTheClip)
{
    AudioSource& once = AddSource(Beep("Once", 0.5f));
    AudioSource& looped = AddSource(Beep("Loop", 0.5f), true);
    EXPECT_FALSE(once.IsPlaying());
    once.Play();
    looped.Play();
    EXPECT_TRUE(once.IsPlaying());
    // 0.4 s is still inside the 0.5 s clip; the next 0.2 s go past its end.
    StepSeconds(0.4);
    EXPECT_TRUE(once.IsPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(once.IsPlaying());
    // The loop has now run 2.6 s, more than five times its clip's length.
    StepSeconds(2.0);
    EXPECT_TRUE(looped.IsPlaying());
    looped.Stop();
    EXPECT_FALSE(looped.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsItsSources)
{
    AudioSource& looped = AddSource(Beep("Loop", 0.5f), true);
    // A loop does not end by itself, so only the deactivation can stop it.
    looped.Play();
    m_object->SetActive(false);
    EXPECT_FALSE(looped.IsPlaying());
    m_object->SetActive(true);
    EXPECT_FALSE(looped.IsPlaying()); // enabling again does not resume by itself
}

TEST_F(AudioSourceTest, CopyHasTheSettingsButIsNotPlaying)
{
    AudioSource& looped = AddSource(Beep("Loop", 0.5f), true);
    looped.volume = 0.25f;
    looped.Play();
    Ref<GameObject> copy = Instantiate(*m_object);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_TRUE(copied->loop);
    EXPECT_EQ(copied->volume, 0.25f);
    // Compares pointers: the copy shares the clip and does not duplicate its samples.
    EXPECT_EQ(copied->clip, looped.clip);
    EXPECT_TRUE(looped.IsPlaying());
}

TEST(AudioClipTest, LengthFollowsSamplesAndRate)
{
    EXPECT_FLOAT_EQ(AudioClip::FromSamples("a", 22050, std::vector<int16_t>(11025))->Length(),
                    0.5f);
    EXPECT_FLOAT_EQ(AudioClip::FromSamples("b", 44100, std::vector<int16_t>(11025))->Length(),
                    0.25f);
    EXPECT_FLOAT_EQ(AudioClip::FromSamples("c", 8000, {})->Length(), 0.0f);
}

TEST_F(AudioSourceTest, ClipWhoseSamplesAreStillBeingMadeWaitsForThemOnlyWhenRead)
{
    // Nothing fills the promise until set_value below, on this same thread, so a Play that read
    // the samples would hang the test.
    std::promise<std::vector<int16_t>> making;
    auto clip = AudioClip::FromFuture("Later", kRate, making.get_future().share());
    EXPECT_FALSE(clip->IsReady());
    AudioSource& source = AddSource(clip, true);
    source.Play(); // recorded at once; nothing waits for the samples
    EXPECT_EQ(AudioSource::TakePlayed(), Names{"Later"});
    EXPECT_TRUE(source.IsPlaying());

    // 11025 samples at 22050 a second, hence the length of 0.5.
    making.set_value(std::vector<int16_t>(kRate / 2, 100));
    EXPECT_TRUE(clip->IsReady());
    EXPECT_EQ(clip->Samples().size(), static_cast<size_t>(kRate / 2));
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

TEST(AudioClipTest, WavRoundTripKeepsEverySample)
{
    ScratchDir dir;
    // Includes both ends of the 16-bit range and small values of either sign, where a wrong
    // conversion would show.
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    auto clip = AudioClip::FromSamples("Ping", 16000, samples);
    const std::string file = dir.File("Ping.wav");
    ASSERT_TRUE(clip->SaveWav(file));
    // A 44-byte header and 2 bytes a sample: 44 + 14 = 58.
    EXPECT_EQ(std::filesystem::file_size(file), 44 + samples.size() * 2);

    auto loaded = AudioClip::LoadWav(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), "Ping");
    EXPECT_EQ(loaded->SampleRate(), 16000);
    EXPECT_EQ(loaded->Samples(), samples);
}

TEST(AudioClipTest, StereoWavIsMixedDownToMono)
{
    ScratchDir dir;
    const std::string file = dir.File("Wide.wav");
    // The channels differ so that taking just one of them fails: the mean of 1000 and 3000 is
    // 2000.
    WriteBytes(file, StereoWav(11025, 100, 1000, 3000));
    auto loaded = AudioClip::LoadWav(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->SampleRate(), 11025);
    // One sample per frame; 200 would mean the channels were left interleaved.
    ASSERT_EQ(loaded->Samples().size(), 100u);
    for (int16_t s : loaded->Samples())
        EXPECT_NEAR(s, 2000, 2);
}

TEST(AudioClipTest, UnreadableFilesGiveNoClipAndALogLine)
{
    ScratchDir dir;
    const std::string garbage = dir.File("Garbage.wav");
    WriteBytes(garbage, {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    (void)Log::TakeRecent();
    // The log is emptied before the loop and again in each pass, so each file must account for
    // exactly one line, and that line must name it.
    for (const std::string& file : {dir.File("Missing.wav"), garbage})
    {
        EXPECT_EQ(AudioClip::LoadWav(file), nullptr) << file;
        const auto lines = Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u) << file;
        EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    }
    // Saving does not create missing folders; it reports failure by returning false.
    EXPECT_FALSE(AudioClip::FromSamples("x", 8000, {1, 2})->SaveWav(dir.File("no/such/dir/x.wav")));
}

/// The window backend's mixer, with SDL's audio driver chosen for the test.
class MixerTest : public AudioSourceTest
{
protected:
    // Call it once per test: a second call would save the test's own driver as the one to restore.
    // The variable has to be set before AudioInit, because SDL reads it when audio is opened.
    void OpenMixerWith(const char* driver)
    {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string, as the pointer from getenv may not survive the setenv below. The
        // flag tells an unset variable from an empty one.
        m_oldDriver = old ? old : "";
        m_hadDriver = old != nullptr;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        detail::AudioShutdown();
        detail::AudioInit(false);
        // The device is opened off the start-up path; the test looks once it is done.
        AudioSource::WaitForDevice();
    }
    void TearDown() override
    {
        // The mixer is closed first, then the variable restored, and the headless backend started
        // again before the base class tears down.
        detail::AudioShutdown();
        if (m_hadDriver)
            ::setenv("SDL_AUDIODRIVER", m_oldDriver.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        detail::AudioInit(true);
        AudioSourceTest::TearDown();
    }

    std::string m_oldDriver;
    bool m_hadDriver = false;
};

TEST_F(MixerTest, MachineWithoutSoundDeviceStaysSilentAndStillRecords)
{
    (void)Log::TakeRecent();
    OpenMixerWith("no-such-driver");
    EXPECT_FALSE(AudioSource::IsAudible());
    const auto lines = Log::TakeRecent();
    // One line about the silence, not one for each attempt or sound.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];

    AudioSource& source = AddSource(Beep("Quiet", 0.5f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(AudioSource::TakePlayed(), Names{"Quiet"});
}

TEST_F(MixerTest, OpenDevicePlaysThroughTheMixer)
{
    OpenMixerWith("dummy");
    // TearDown still runs after a skip, so the environment is restored either way.
    if (!AudioSource::IsAudible())
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    // Two seconds, so the source that does not loop is still playing when it is checked.
    auto clip = Beep("Tone", 2.0f);
    AudioSource& looped = AddSource(clip, true);
    AudioSource& other = AddSource(clip);
    looped.Play();
    other.Play(); // the same clip on a second channel
    EXPECT_NE(clip->backendChunk, nullptr);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    looped.Stop();
    EXPECT_FALSE(looped.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(AudioSource::TakePlayed(), (Names{"Tone", "Tone"}));

    // Closing the device releases the converted sound; the clip itself stays usable.
    detail::AudioShutdown();
    // The local pointer keeps the clip alive past the shutdown. TearDown shuts audio down again,
    // so AudioShutdown must bear a second call.
    EXPECT_EQ(clip->backendChunk, nullptr);
}

} // namespace
} // namespace bv
