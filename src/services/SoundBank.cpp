/*
 * Builds each sound as a float buffer of mixed sine tones and filtered noise, then scales it to a
 * chosen peak and converts it to 16-bit samples. A table pairs names with maker functions; Get
 * looks a name up there, starts its maker on a worker thread and hands the pending samples to a
 * new clip. Two function-local maps keep the results: clips by name and samples by maker, so names
 * that share a maker share one synthesis. Neither map is locked, so Init and Get belong on one
 * thread; makers work on their own buffers.
 */
#include "services/SoundBank.h"

#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <numbers>

namespace bv
{

namespace
{

constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kEdgeFade = 0.004f; // seconds faded at both ends of every note: no clicks

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr float kA2 = 110.00f, kC3 = 130.81f, kF2 = 87.31f, kG2 = 98.00f, kE3 = 164.81f;
constexpr float kA3 = 220.00f, kB3 = 246.94f, kC4 = 261.63f, kD4 = 293.66f, kE4 = 329.63f;
constexpr float kF3 = 174.61f, kG3 = 196.00f, kG4 = 392.00f, kA4 = 440.00f, kB4 = 493.88f;
constexpr float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kA5 = 880.00f, kB5 = 987.77f;
constexpr float kC6 = 1046.50f, kCs6 = 1108.73f, kD6 = 1174.66f, kE6 = 1318.51f;
constexpr float kG6 = 1567.98f, kF4 = 349.23f;

/// Relative strengths of the first harmonics: the colour of a tone.
struct Timbre
{
    float h1 = 1.0f, h2 = 0.0f, h3 = 0.0f, h4 = 0.0f;
};
constexpr Timbre kPure{};
constexpr Timbre kSoft{1.0f, 0.25f, 0.08f, 0.0f};
constexpr Timbre kBright{1.0f, 0.5f, 0.33f, 0.2f};
constexpr Timbre kBell{1.0f, 0.0f, 0.4f, 0.15f};

// One note for AddTone. The makers fill it with designated initialisers, which C++ requires in
// declaration order, so reordering these fields breaks their calls.
struct Tone
{
    float start = 0.0f;    // seconds
    float duration = 0.1f; // seconds
    float freq = 440.0f;
    float freqEnd = 0.0f; // glide target (exponential); 0: no glide
    float gain = 1.0f;
    float attack = 0.005f; // linear rise, seconds
    float decay = 0.0f;    // exponential decay time constant after the attack; 0: sustain
    float release = 0.0f;  // raised-cosine fade at the end, seconds (music pads)
    float detune = 0.0f;   // a second voice this many cents up (chorus)
    Timbre timbre = kSoft;
};

// The harmonics are whole multiples of the phase, so taking a full turn off the phase changes none
// of them.
float Harmonics(const Timbre& t, float phase)
{
    float v = t.h1 * std::sin(phase);
    if (t.h2 != 0.0f)
        v += t.h2 * std::sin(2 * phase);
    if (t.h3 != 0.0f)
        v += t.h3 * std::sin(3 * phase);
    if (t.h4 != 0.0f)
        v += t.h4 * std::sin(4 * phase);
    return v;
}

// Level at `t` seconds into the note: attack or decay, times release, times edge fade. The decay
// counts from the end of the attack, so both curves are at 1 where they meet and the level does
// not jump.
float Envelope(const Tone& tone, float t)
{
    float env = 1.0f;
    if (tone.attack > 0.0f && t < tone.attack)
        env = t / tone.attack;
    else if (tone.decay > 0.0f)
        env = std::exp(-(t - tone.attack) / tone.decay);
    if (tone.release > 0.0f && t > tone.duration - tone.release)
    {
        const float r = (tone.duration - t) / tone.release; // 1 -> 0
        env *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::clamp(r, 0.0f, 1.0f));
    }
    // This fade multiplies the attack too: with a 1 ms attack the rise is complete at 1 ms, but
    // the edge is then only at 0.25 and opens fully at 4 ms.
    const float edge = std::min({t, tone.duration - t, kEdgeFade}) / kEdgeFade;
    return env * std::clamp(edge, 0.0f, 1.0f);
}

/// Mixes a tone into the buffer; with `wrap` the tail that runs past the end continues at
/// the start, so a looping clip has no seam.
void AddTone(std::vector<float>& buffer, const Tone& tone, bool wrap = false)
{
    const auto first = static_cast<int64_t>(tone.start * kRate);
    const auto count = static_cast<int64_t>(tone.duration * kRate);
    const auto size = static_cast<int64_t>(buffer.size());
    // Logarithm of the whole frequency ratio, spread evenly over the note below. From 210 to 105
    // Hz it is about -0.693, so halfway through the pitch is 210 * exp(-0.347), about 148 Hz. Zero
    // keeps the first step throughout.
    const float glide = tone.freqEnd > 0.0f ? std::log(tone.freqEnd / tone.freq) : 0.0f;
    // An octave is 1200 cents, so 6 cents is a ratio of about 1.0035: at 330 Hz the voices differ
    // by about 1.1 Hz and beat slowly.
    const float detuneRatio = std::pow(2.0f, tone.detune / 1200.0f);
    float phase = 0.0f;
    float phase2 = 0.0f;
    float step = kTwoPi * tone.freq / kRate;
    for (int64_t i = 0; i < count; ++i)
    {
        // Wrapping takes the remainder by the buffer's size, so it needs a buffer that is not
        // empty.
        int64_t at = first + i;
        if (wrap)
            at %= size;
        else if (at >= size)
            break;
        const float t = static_cast<float>(i) / kRate;
        if (glide != 0.0f)
            step = kTwoPi * tone.freq * std::exp(glide * t / tone.duration) / kRate;
        // The phase is summed step by step, because frequency times time would give a wrong pitch
        // during a glide. Taking off full turns keeps the value small and precise over long notes;
        // one subtraction is enough while the frequency stays below the sample rate.
        phase += step;
        if (phase > kTwoPi)
            phase -= kTwoPi;
        float v = Harmonics(tone.timbre, phase);
        if (tone.detune != 0.0f)
        {
            phase2 += step * detuneRatio;
            if (phase2 > kTwoPi)
                phase2 -= kTwoPi;
            v = 0.5f * (v + Harmonics(tone.timbre, phase2));
        }
        // Overlapping notes add up here and may pass 1, since Finish rescales the whole buffer.
        buffer[static_cast<size_t>(at)] += tone.gain * Envelope(tone, t) * v;
    }
}

/// A burst of low-passed noise (the body of thuds and swishes). `smoothing` in (0, 1]:
/// smaller is duller.
void AddNoise(std::vector<float>& buffer, float start, float duration, float gain, float decay,
              float smoothing, uint32_t seed)
{
    const auto first = static_cast<size_t>(start * kRate);
    const auto count = static_cast<size_t>(duration * kRate);
    uint32_t state = seed;
    float low = 0.0f;
    for (size_t i = 0; i < count && first + i < buffer.size(); ++i)
    {
        // Unsigned overflow wraps by definition, so a seed gives the same noise on every run. The
        // top 24 bits fit a float exactly and map to -1 up to just below 1.
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        // Moves a fraction of the way to each new value: 1 passes the noise unchanged, 0.15
        // follows slowly and loses the high frequencies.
        low += smoothing * (white - low);
        const float t = static_cast<float>(i) / kRate;
        const float edge = std::clamp(std::min(t, duration - t) / kEdgeFade, 0.0f, 1.0f);
        buffer[first + i] += gain * std::exp(-t / decay) * edge * low;
    }
}

/// Scales to the wanted peak (0..1 of full scale) and converts to 16-bit samples.
std::vector<int16_t> Finish(const std::vector<float>& buffer, float peak)
{
    float loudest = 0.0f;
    for (float v : buffer)
        loudest = std::max(loudest, std::abs(v));
    // Gains therefore matter only relative to each other within a clip; `peak` alone sets the
    // final level. With a loudest value of 1.6 and a peak of 0.4 the scale is about 8192, putting
    // that sample near 13107. A silent buffer gets 0 instead of a division by zero.
    const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
    std::vector<int16_t> out(buffer.size());
    std::transform(
        buffer.begin(), buffer.end(), out.begin(),
        [scale](float v)
        { return static_cast<int16_t>(std::lround(std::clamp(v * scale, -32767.0f, 32767.0f))); });
    return out;
}

std::vector<float> Silence(float seconds)
{
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// ---- the effects ----

std::vector<int16_t> MakeClick()
{
    auto b = Silence(0.06f);
    AddTone(b, {.duration = 0.06f,
                .freq = 1800,
                .freqEnd = 1300,
                .attack = 0.001f,
                .decay = 0.012f,
                .timbre = kSoft});
    AddNoise(b, 0.0f, 0.008f, 0.3f, 0.002f, 0.6f, 7);
    return Finish(b, 0.45f);
}

// The main voice falls a full octave, while the quieter upper voice and the dull noise die away
// sooner and shape only the onset.
std::vector<int16_t> MakeFigure()
{
    auto b = Silence(0.18f);
    AddTone(b, {.duration = 0.18f,
                .freq = 210,
                .freqEnd = 105,
                .attack = 0.002f,
                .decay = 0.045f,
                .timbre = kSoft});
    AddTone(b, {.duration = 0.1f,
                .freq = 420,
                .freqEnd = 260,
                .gain = 0.25f,
                .attack = 0.002f,
                .decay = 0.025f,
                .timbre = kPure});
    AddNoise(b, 0.0f, 0.04f, 0.35f, 0.01f, 0.15f, 11);
    return Finish(b, 0.7f);
}

// Both voices triple their frequency in the same time, so they stay a fifth apart throughout: 750
// / 500 and 2250 / 1500 are both 1.5.
std::vector<int16_t> MakeRow()
{
    auto b = Silence(0.45f);
    AddTone(b, {.duration = 0.45f,
                .freq = 500,
                .freqEnd = 1500,
                .attack = 0.01f,
                .decay = 0.15f,
                .timbre = kBright});
    AddTone(b, {.duration = 0.45f,
                .freq = 750,
                .freqEnd = 2250,
                .gain = 0.35f,
                .attack = 0.02f,
                .decay = 0.12f,
                .timbre = kSoft});
    AddNoise(b, 0.0f, 0.3f, 0.08f, 0.1f, 0.9f, 23);
    return Finish(b, 0.6f);
}

std::vector<int16_t> MakeCombo()
{
    auto b = Silence(0.7f);
    const float notes[] = {kC5, kE5, kG5, kC6, kE6};
    for (int i = 0; i < 5; ++i)
        AddTone(b, {.start = 0.07f * static_cast<float>(i),
                    .duration = 0.35f,
                    .freq = notes[i],
                    .gain = 0.8f,
                    .attack = 0.004f,
                    .decay = 0.12f,
                    .timbre = kBell});
    return Finish(b, 0.6f);
}

// Both voices fall by a ratio of about 2.67 (440 to 165 Hz, 329.63 to 123.5 Hz), so the interval
// between them holds.
std::vector<int16_t> MakeGameOver()
{
    auto b = Silence(1.2f);
    AddTone(b, {.duration = 1.2f,
                .freq = kA4,
                .freqEnd = 165,
                .attack = 0.02f,
                .decay = 0.6f,
                .timbre = kSoft});
    AddTone(b, {.duration = 1.2f,
                .freq = kE4,
                .freqEnd = 123.5f,
                .gain = 0.45f,
                .attack = 0.03f,
                .decay = 0.55f,
                .detune = 6.0f,
                .timbre = kPure});
    return Finish(b, 0.6f);
}

// The third lead note runs from 0.18 to 0.38 s and so overlaps the chord that enters at 0.3 s; the
// chord ends with the buffer at 1.3 s.
std::vector<int16_t> MakeTaskComplete()
{
    auto b = Silence(1.3f);
    const float lead[] = {kG4, kC5, kE5};
    for (int i = 0; i < 3; ++i)
        AddTone(b, {.start = 0.09f * static_cast<float>(i),
                    .duration = 0.2f,
                    .freq = lead[i],
                    .gain = 0.7f,
                    .attack = 0.004f,
                    .decay = 0.08f,
                    .timbre = kBell});
    for (float note : {kC5, kE5, kG5, kC6})
        AddTone(b, {.start = 0.3f,
                    .duration = 1.0f,
                    .freq = note,
                    .gain = 0.5f,
                    .attack = 0.01f,
                    .decay = 0.4f,
                    .detune = 4.0f,
                    .timbre = kSoft});
    return Finish(b, 0.6f);
}

std::vector<int16_t> MakeLevelUp()
{
    auto b = Silence(1.4f);
    const float run[] = {kG4, kC5, kE5, kG5, kC6};
    for (int i = 0; i < 5; ++i)
        AddTone(b, {.start = 0.07f * static_cast<float>(i),
                    .duration = 0.22f,
                    .freq = run[i],
                    .gain = 0.7f,
                    .attack = 0.004f,
                    .decay = 0.09f,
                    .timbre = kBright});
    for (float note : {kC6, kE6, kG6})
        AddTone(b, {.start = 0.38f,
                    .duration = 1.0f,
                    .freq = note,
                    .gain = 0.4f,
                    .attack = 0.01f,
                    .decay = 0.35f,
                    .detune = 7.0f,
                    .timbre = kBell});
    return Finish(b, 0.6f);
}

// The first note has no decay: it holds its level until the edge fade closes it at 80 ms, just as
// the second note begins.
std::vector<int16_t> MakeCoin()
{
    auto b = Silence(0.45f);
    AddTone(b, {.duration = 0.08f, .freq = kB5, .gain = 0.8f, .attack = 0.002f, .timbre = kBright});
    AddTone(b, {.start = 0.08f,
                .duration = 0.37f,
                .freq = kE6,
                .gain = 0.8f,
                .attack = 0.002f,
                .decay = 0.12f,
                .timbre = kBright});
    return Finish(b, 0.5f);
}

std::vector<int16_t> MakeObjFly()
{
    auto b = Silence(0.4f);
    AddNoise(b, 0.0f, 0.4f, 0.4f, 0.15f, 0.5f, 31);
    AddTone(b, {.duration = 0.4f,
                .freq = 800,
                .freqEnd = 1700,
                .gain = 0.35f,
                .attack = 0.05f,
                .decay = 0.15f,
                .timbre = kBell});
    return Finish(b, 0.4f);
}

// The parts lie end to end, 0.1 + 0.1 + 0.6 s in a 0.8 s buffer, so a longer part means moving the
// later starts and the buffer's length.
std::vector<int16_t> MakePurchase()
{
    auto b = Silence(0.8f);
    AddTone(b, {.duration = 0.1f,
                .freq = kE5,
                .gain = 0.7f,
                .attack = 0.003f,
                .decay = 0.06f,
                .timbre = kBell});
    AddTone(b, {.start = 0.1f,
                .duration = 0.1f,
                .freq = kA5,
                .gain = 0.7f,
                .attack = 0.003f,
                .decay = 0.06f,
                .timbre = kBell});
    for (float note : {kA5, kCs6, kE6})
        AddTone(b, {.start = 0.2f,
                    .duration = 0.6f,
                    .freq = note,
                    .gain = 0.45f,
                    .attack = 0.005f,
                    .decay = 0.2f,
                    .timbre = kBell});
    return Finish(b, 0.55f);
}

std::vector<int16_t> MakeTabSliding()
{
    auto b = Silence(0.22f);
    AddNoise(b, 0.0f, 0.22f, 0.5f, 0.08f, 0.25f, 43);
    AddTone(b, {.duration = 0.22f,
                .freq = 300,
                .freqEnd = 520,
                .gain = 0.15f,
                .attack = 0.04f,
                .decay = 0.06f,
                .timbre = kPure});
    return Finish(b, 0.35f);
}

std::vector<int16_t> MakeMatch()
{
    auto b = Silence(0.4f);
    const float notes[] = {kG5, kB5, kD6};
    for (int i = 0; i < 3; ++i)
        AddTone(b, {.start = 0.045f * static_cast<float>(i),
                    .duration = 0.25f,
                    .freq = notes[i],
                    .gain = 0.7f,
                    .attack = 0.002f,
                    .decay = 0.07f,
                    .timbre = kBright});
    return Finish(b, 0.55f);
}

// ---- music ----

struct Chord
{
    float bass;
    float notes[3];
};

/// A slow pad over four chords of two seconds each; notes overlap into the next chord and
/// the last chord's tail wraps into the start, so the clip loops without a seam.
std::vector<int16_t> MakePad(const Chord (&chords)[4], uint32_t shimmerSeed)
{
    // Four chords make an 8 s loop. The last one starts at 6 s; its bass lasts 2.6 s and its upper
    // notes 2.8 s, so they wrap into the first 0.6 and 0.8 s of the clip, under the first chord's
    // slow attack.
    constexpr float kChord = 2.0f;
    auto b = Silence(4 * kChord);
    for (int c = 0; c < 4; ++c)
    {
        const float start = kChord * static_cast<float>(c);
        // The bass begins its release 1.7 s in, before the next chord enters at 2 s, so
        // neighbouring chords cross-fade.
        AddTone(b,
                {.start = start,
                 .duration = kChord + 0.6f,
                 .freq = chords[c].bass,
                 .gain = 0.5f,
                 .attack = 0.4f,
                 .release = 0.9f,
                 .detune = 3.0f,
                 .timbre = kSoft},
                true);
        // Detunes of 5, 6 and 7 cents make the three notes beat at different speeds instead of
        // pulsing together.
        for (int n = 0; n < 3; ++n)
            AddTone(b,
                    {.start = start,
                     .duration = kChord + 0.8f,
                     .freq = chords[c].notes[n],
                     .gain = 0.3f,
                     .attack = 0.7f,
                     .release = 1.0f,
                     .detune = 5.0f + static_cast<float>(n),
                     .timbre = kPure},
                    true);
        // A soft bell an octave up on the chord's second beat keeps the pad moving.
        const float bell = chords[c].notes[(c + shimmerSeed) % 3] * 2.0f;
        // Over the four chords the bell takes notes 0, 1, 2, 0 for seed 0 and 1, 2, 0, 1 for seed
        // 1.
        AddTone(b,
                {.start = start + 1.0f,
                 .duration = 1.2f,
                 .freq = bell,
                 .gain = 0.12f,
                 .attack = 0.01f,
                 .decay = 0.4f,
                 .timbre = kBell},
                true);
    }
    return Finish(b, 0.3f);
}

std::vector<int16_t> MakeMenuMusic()
{
    const Chord chords[4] = {{kC3, {kC4, kE4, kG4}},  // C
                             {kA2, {kA3, kC4, kE4}},  // Am
                             {kF2, {kF3, kA3, kC4}},  // F
                             {kG2, {kG3, kB3, kD4}}}; // G
    return MakePad(chords, 0);
}

std::vector<int16_t> MakeGameMusic()
{
    const Chord chords[4] = {{kA2, {kA3, kC4, kE4}},  // Am
                             {kF2, {kF3, kA3, kC4}},  // F
                             {kC3, {kG3, kC4, kE4}},  // C
                             {kE3, {kG3, kB3, kE4}}}; // Em
    return MakePad(chords, 1);
}

// The maker's address is also the key under which Synthesise keeps the samples, so entries with
// the same maker share them.
struct Recipe
{
    const char* name;
    std::vector<int16_t> (*make)();
    bool music = false;
};

// Names returns this order, so effects stay ahead of the music entries.
const std::vector<Recipe>& Recipes()
{
    // Several names share a sound: the menus and the audio controller use their own keys.
    static const std::vector<Recipe> recipes = {
        {"Click", MakeClick},
        {"Figure", MakeFigure},
        {"Row", MakeRow},
        {"Combo", MakeCombo},
        {"GameOver", MakeGameOver},
        {"TaskComplete", MakeTaskComplete},
        {"LevelUp", MakeLevelUp},
        {"LvlUp", MakeLevelUp},
        {"Coin", MakeCoin},
        {"ObjFly", MakeObjFly},
        {"Purchase", MakePurchase},
        {"TabSliding", MakeTabSliding},
        {"Match", MakeMatch},
        {"Music", MakeMenuMusic, true},
        {"MenuMusic", MakeMenuMusic, true},
        {"GameMusic", MakeGameMusic, true},
    };
    return recipes;
}

std::map<std::string, std::shared_ptr<AudioClip>>& Clips()
{
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    return clips;
}

/// Samples of a recipe, made once even when several names share it, on a worker: nothing
/// plays before the menu, so start-up does not wait for the music to be made.
std::shared_future<std::vector<int16_t>> Synthesise(std::vector<int16_t> (*make)())
{
    // Keeping the futures here also keeps Get from blocking: the last owner of a std::async result
    // waits for its task when destroyed. The explicit async policy starts a thread at once, where
    // the default one may defer the work until the samples are read.
    static std::map<std::vector<int16_t> (*)(), std::shared_future<std::vector<int16_t>>> made;
    auto it = made.find(make);
    if (it == made.end())
        it = made.emplace(make, std::async(std::launch::async, make).share()).first;
    return it->second;
}

} // namespace

// Get keeps what it makes, so a second call only finds the clips already there.
void SoundBank::Init()
{
    for (const Recipe& recipe : Recipes())
        (void)Get(recipe.name);
}

// The clip is returned before its samples need exist. Each name gets its own clip object, even
// where the samples are shared, and later calls return that same object. An unknown name gives
// null and is not remembered.
std::shared_ptr<AudioClip> SoundBank::Get(const std::string& name)
{
    auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end())
        return it->second;
    const auto& recipes = Recipes();
    auto recipe = std::find_if(recipes.begin(), recipes.end(),
                               [&](const Recipe& r) { return name == r.name; });
    if (recipe == recipes.end())
        return nullptr;
    auto clip = AudioClip::FromFuture(name, kSampleRate, Synthesise(recipe->make));
    clips.emplace(name, clip);
    return clip;
}

std::vector<std::string> SoundBank::Names()
{
    std::vector<std::string> names;
    for (const Recipe& recipe : Recipes())
        names.emplace_back(recipe.name);
    return names;
}

// Reads only the table, so asking starts no synthesis; an unknown name gives false.
bool SoundBank::IsMusic(const std::string& name)
{
    const auto& recipes = Recipes();
    return std::any_of(recipes.begin(), recipes.end(),
                       [&](const Recipe& r) { return r.music && name == r.name; });
}

} // namespace bv
