/*
 * Checks the clips SoundBank hands out by name against a table of expected names and lengths, then
 * measures their 16-bit samples directly. Peak and LargestStep each reduce a clip to one number,
 * which the tests compare with loudness limits or with the jump where a loop wraps. Further tests
 * cover name lookup and send one clip through a WAV file and back.
 */
#include "services/SoundBank.h"
#include "engine/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bv
{
namespace
{

// Widens each sample to int before taking its absolute value, because -32768 has no positive
// counterpart in int16_t. An empty clip gives 0.
int Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

/// The largest jump between neighbouring samples.
int LargestStep(const std::vector<int16_t>& samples)
{
    int step = 0;
    // Starting at 1 gives each sample a predecessor, so a clip of none or one yields 0. The
    // subtraction is done in int: from -32768 to 32767 is a step of 65535, which int16_t could not
    // hold.
    for (size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    return step;
}

struct SoundCase
{
    const char* name;
    float seconds;
};

const SoundCase kSounds[] = {
    {"Click", 0.06f},   {"Figure", 0.18f},      {"Row", 0.45f},      {"Combo", 0.7f},
    {"GameOver", 1.2f}, {"TaskComplete", 1.3f}, {"LevelUp", 1.4f},   {"LvlUp", 1.4f},
    {"Coin", 0.45f},    {"ObjFly", 0.4f},       {"Purchase", 0.8f},  {"TabSliding", 0.22f},
    {"Match", 0.4f},    {"Music", 8.0f},        {"MenuMusic", 8.0f}, {"GameMusic", 8.0f},
};

TEST(SoundBankTest, EverySoundIsAudibleOfItsLengthAndFadesInAndOut)
{
    // The loop below only proves that the listed names exist; the equal count also makes a sound
    // added to the bank fail here until it has a row in kSounds.
    EXPECT_EQ(SoundBank::Names().size(), std::size(kSounds));
    for (const SoundCase& c : kSounds)
    {
        SCOPED_TRACE(c.name);
        auto clip = SoundBank::Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->SampleRate(), SoundBank::kSampleRate);
        EXPECT_NEAR(clip->Length(), c.seconds, 0.001f);
        const int peak = Peak(clip->Samples());
        EXPECT_GT(peak, 6000);  // clearly audible
        EXPECT_LT(peak, 30000); // with headroom: never clipped
        if (!SoundBank::IsMusic(c.name))
        {
            // Effects start and end at silence: no click when they begin or stop.
            EXPECT_LT(std::abs(clip->Samples().front()), 200);
            EXPECT_LT(std::abs(clip->Samples().back()), 200);
        }
    }
}

TEST(SoundBankTest, MusicLoopsWithoutASeam)
{
    for (const char* name : {"Music", "MenuMusic", "GameMusic"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SoundBank::IsMusic(name));
        const auto& samples = SoundBank::Get(name)->Samples();
        // Wrapping from the last sample to the first is no bigger a jump than the pad
        // makes anywhere inside.
        EXPECT_LE(std::abs(samples.front() - samples.back()), LargestStep(samples));
    }
    EXPECT_FALSE(SoundBank::IsMusic("Row"));
    EXPECT_NE(SoundBank::Get("MenuMusic")->Samples(), SoundBank::Get("GameMusic")->Samples());
}

TEST(SoundBankTest, UnknownNameGivesNoneAndKnownNamesKeepTheirClip)
{
    EXPECT_EQ(SoundBank::Get("NoSuchSound"), nullptr);
    EXPECT_EQ(SoundBank::Get(""), nullptr);
    // Compares the returned handles, so both calls must give the very same clip; the next check
    // compares sample contents.
    EXPECT_EQ(SoundBank::Get("Row"), SoundBank::Get("Row"));
    EXPECT_NE(SoundBank::Get("Row")->Samples(), SoundBank::Get("Figure")->Samples());
}

TEST(SoundBankTest, WrittenWavHoldsTheWholeSound)
{
    // The process id keeps test processes running at the same time from sharing one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("bv-soundbank-" + std::to_string(::getpid()) + ".wav");
    auto row = SoundBank::Get("Row");
    ASSERT_TRUE(row->SaveWav(file.string()));
    auto loaded = AudioClip::LoadWav(file.string());
    // Removed before the check on loaded, so that a failed load does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->SampleRate(), SoundBank::kSampleRate);
    EXPECT_EQ(loaded->Samples().size(), static_cast<size_t>(0.45f * SoundBank::kSampleRate));
    EXPECT_EQ(Peak(loaded->Samples()), Peak(row->Samples()));
    EXPECT_NEAR(loaded->Length(), 0.45f, 0.001f);
}

} // namespace
} // namespace bv
