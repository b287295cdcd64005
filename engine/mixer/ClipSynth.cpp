#include "engine/mixer/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = ClipSynth::kSampleRate;

// Mono working buffer in [-1, 1], turned into stereo 16-bit at the end.
struct Buffer
{
    std::vector<float> s;
    explicit Buffer(double seconds) : s(static_cast<std::size_t>(seconds * kRate), 0.0f) {}

    // A tone from `start` lasting `length` seconds with a pitch glide, a click-free attack and
    // an exponential decay; `shape` 0 sine, 1 square-ish, 2 triangle.
    void Tone(double start, double length, double f0, double f1, double gain, double decay, int shape = 0)
    {
        const auto first = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(length * kRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            const double f = f0 + (f1 - f0) * (t / length);
            phase += 2.0 * kPi * f / kRate;
            double v = std::sin(phase);
            if (shape == 1)
            {
                v = std::tanh(v * 4.0) * 0.8;
            }
            else if (shape == 2)
            {
                v = 2.0 / kPi * std::asin(std::sin(phase));
            }
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (length - t) / 0.01);
            s[first + i] += static_cast<float>(v * gain * attack * release * std::exp(-t * decay));
        }
    }

    // Filtered noise burst (a one-pole low-pass from `bright` 0 dull to 1 bright).
    void Noise(double start, double length, double gain, double decay, double bright, std::uint32_t seed)
    {
        const auto first = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(length * kRate);
        std::uint32_t x = seed;
        double lp = 0.0;
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
            lp += (white - lp) * bright;
            const double t = static_cast<double>(i) / kRate;
            const double release = std::min(1.0, (length - t) / 0.01);
            s[first + i] += static_cast<float>(lp * gain * release * std::exp(-t * decay));
        }
    }

    PcmClip Finish(std::string_view name, bool loopable) const
    {
        PcmClip c;
        c.name = std::string(name);
        c.loopable = loopable;
        float peak = 0.0f;
        for (const float v : s)
        {
            peak = std::max(peak, std::fabs(v));
        }
        const float scale = peak > 0.89f ? 0.89f / peak : 1.0f;
        c.samples.reserve(s.size() * 2);
        for (const float v : s)
        {
            const auto q =
                static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f));
            c.samples.push_back(q);
            c.samples.push_back(q);
        }
        return c;
    }
};

double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A bright two-bar loop at 120 bpm: bass, a plucked arpeggio and a soft kick and hat. Every
// note ends inside the loop, so the seam is silent.
PcmClip MenuMusic()
{
    const double beat = 0.5;
    const int bars = 4;
    Buffer b(beat * 4 * bars);
    const int chords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}}; // I vi IV V in C
    for (int bar = 0; bar < bars; ++bar)
    {
        const int* chord = chords[bar % 4];
        const double t0 = bar * 4 * beat;
        b.Tone(t0, beat * 3.8, Note(chord[0] - 24 + 3), Note(chord[0] - 24 + 3), 0.28, 1.2, 2);
        for (int step = 0; step < 8; ++step)
        {
            const int n = chord[step % 3] + (step >= 4 ? 12 : 0) + 3;
            b.Tone(t0 + step * beat * 0.5, beat * 0.45, Note(n), Note(n), 0.12, 7.0, 1);
        }
        for (int k = 0; k < 4; ++k)
        {
            b.Tone(t0 + k * beat, 0.18, 120.0, 45.0, 0.35, 18.0);
            b.Noise(t0 + k * beat + beat * 0.5, 0.05, 0.06, 60.0, 0.9, 1234u + static_cast<std::uint32_t>(k));
        }
    }
    return b.Finish("MenuMusic", true);
}
// The battle's loop, unlike the menu's: A minor at 140 bpm, a driving eighth-note bass, a
// sixteenth-note arpeggio, kick on every beat and a snare on two and four, eight bars long.
PcmClip BattleMusic()
{
    const double beat = 60.0 / 140.0;
    const int bars = 8;
    Buffer b(beat * 4 * bars);
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}; // Am F C G
    for (int bar = 0; bar < bars; ++bar)
    {
        const int* chord = chords[bar % 4];
        const double t0 = bar * 4 * beat;
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const int n = chord[0] - 24 + (eighth % 4 == 3 ? 12 : 0);
            b.Tone(t0 + eighth * beat * 0.5, beat * 0.42, Note(n), Note(n), 0.26, 5.0, 1);
        }
        for (int step = 0; step < 16; ++step)
        {
            // The figure climbs in the first half of the song and turns over in the second.
            const int up = step % 6 < 3 ? step % 3 : 2 - step % 3;
            const int n = chord[bar < 4 ? up : 2 - up] + (step >= 8 ? 12 : 0);
            b.Tone(t0 + step * beat * 0.25, beat * 0.22, Note(n), Note(n), 0.08, 9.0, 2);
        }
        for (int k = 0; k < 4; ++k)
        {
            const double at = t0 + k * beat;
            b.Tone(at, 0.16, 130.0, 42.0, 0.4, 20.0);
            if (k % 2 == 1)
            {
                b.Noise(at, 0.14, 0.22, 22.0, 0.55, 900u + static_cast<std::uint32_t>(bar * 4 + k));
            }
            b.Noise(at + beat * 0.5, 0.04, 0.07, 70.0, 0.95, 800u + static_cast<std::uint32_t>(k));
        }
    }
    return b.Finish("BattleMusic", true);
}

} // namespace

double PcmClip::Seconds() const
{
    return static_cast<double>(samples.size() / 2) / kRate;
}

namespace
{

PcmClip MakeCoinSound()
{
    Buffer b(0.35);
    b.Tone(0.0, 0.08, Note(26), Note(26), 0.4, 8.0, 1);
    b.Tone(0.07, 0.28, Note(31), Note(31), 0.45, 9.0, 1);
    return b.Finish("CoinSound", false);
}

PcmClip MakeKeySound()
{
    Buffer b(0.4);
    b.Tone(0.0, 0.35, Note(19), Note(19), 0.35, 10.0);
    b.Tone(0.0, 0.35, Note(31), Note(31), 0.2, 14.0);
    b.Noise(0.0, 0.03, 0.3, 80.0, 1.0, 7u);
    return b.Finish("KeySound", false);
}

PcmClip MakeButtonSound()
{
    Buffer b(0.12);
    b.Tone(0.0, 0.1, 1400.0, 700.0, 0.5, 40.0);
    b.Noise(0.0, 0.02, 0.2, 120.0, 0.7, 3u);
    return b.Finish("ButtonSound", false);
}

PcmClip MakeDrawSound()
{
    Buffer b(0.6);
    b.Tone(0.0, 0.25, Note(7), Note(7), 0.35, 6.0, 2);
    b.Tone(0.22, 0.35, Note(2), Note(2), 0.35, 6.0, 2);
    return b.Finish("DrawSound", false);
}

PcmClip MakeBloodSound()
{
    Buffer b(0.35);
    b.Noise(0.0, 0.3, 0.7, 12.0, 0.08, 11u);
    b.Tone(0.0, 0.3, 180.0, 70.0, 0.4, 10.0);
    return b.Finish("BloodSound", false);
}

PcmClip MakeGlassBreakSound()
{
    Buffer b(0.7);
    b.Noise(0.0, 0.6, 0.6, 7.0, 0.95, 21u);
    for (int i = 0; i < 6; ++i)
    {
        b.Tone(0.02 * i, 0.3, 2500.0 + 700.0 * i, 2400.0 + 650.0 * i, 0.12, 14.0);
    }
    return b.Finish("GlassBreakSound", false);
}

PcmClip MakeWoodBoxBreakSound()
{
    Buffer b(0.5);
    b.Noise(0.0, 0.4, 0.7, 14.0, 0.25, 31u);
    b.Tone(0.0, 0.25, 220.0, 120.0, 0.45, 16.0, 2);
    b.Noise(0.08, 0.2, 0.4, 20.0, 0.35, 32u);
    return b.Finish("WoodBoxBreakSound", false);
}

PcmClip MakeBombExplosion()
{
    Buffer b(1.2);
    b.Noise(0.0, 1.1, 1.0, 4.0, 0.05, 41u);
    b.Tone(0.0, 0.8, 90.0, 30.0, 0.8, 4.5);
    b.Noise(0.0, 0.08, 0.5, 40.0, 0.8, 42u);
    return b.Finish("BombExplosion", false);
}

// A struck match and then the sizzle of a burning fuse, as long as a fuse burns: the bomb's
// own player stops it when the bomb goes off.
PcmClip MakeBombFuse()
{
    Buffer b(1.6);
    b.Noise(0.0, 0.12, 0.45, 25.0, 0.6, 52u);
    for (int i = 0; i < 16; ++i)
    {
        // Crackles of uneven strength over a steady hiss.
        b.Noise(0.05 + 0.1 * i, 0.1, 0.12 + 0.06 * (i % 3), 6.0, 0.95, 53u + static_cast<std::uint32_t>(i));
    }
    return b.Finish("BombFuse", false);
}

PcmClip MakeBrickPlace()
{
    Buffer b(0.2);
    b.Tone(0.0, 0.15, 320.0, 180.0, 0.5, 25.0, 2);
    b.Noise(0.0, 0.05, 0.3, 60.0, 0.3, 61u);
    return b.Finish("BrickPlace", false);
}

PcmClip MakePickup()
{
    Buffer b(0.15);
    b.Tone(0.0, 0.13, Note(14), Note(21), 0.35, 12.0, 1);
    return b.Finish("Pickup", false);
}

// Two rising notes over a thump: a tile whole again.
PcmClip MakeTileRebuilt()
{
    Buffer b(0.45);
    b.Tone(0.0, 0.12, 160.0, 90.0, 0.4, 20.0, 2);
    b.Tone(0.02, 0.16, Note(7), Note(7), 0.3, 10.0, 2);
    b.Tone(0.12, 0.3, Note(14), Note(14), 0.3, 7.0, 2);
    return b.Finish("TileRebuilt", false);
}

// A dry wood-block tick for each of the match's last seconds.
PcmClip MakeCountdownTick()
{
    Buffer b(0.09);
    b.Tone(0.0, 0.08, 1900.0, 1700.0, 0.45, 60.0);
    b.Tone(0.0, 0.08, 950.0, 900.0, 0.25, 50.0, 2);
    b.Noise(0.0, 0.01, 0.25, 200.0, 0.8, 71u);
    return b.Finish("CountdownTick", false);
}

PcmClip MakeJingle(bool win)
{
    Buffer b(1.3);
    const int notes[2][4] = {{3, 7, 10, 15}, {10, 7, 3, -2}};
    for (int i = 0; i < 4; ++i)
    {
        b.Tone(0.14 * i, i == 3 ? 0.8 : 0.2, Note(notes[win ? 0 : 1][i]), Note(notes[win ? 0 : 1][i]), 0.35,
               i == 3 ? 3.0 : 8.0, 1);
    }
    return b.Finish(win ? "WinJingle" : "LoseJingle", false);
}

PcmClip MakeWinJingle()
{
    return MakeJingle(true);
}

PcmClip MakeLoseJingle()
{
    return MakeJingle(false);
}

struct ClipRecipe
{
    std::string_view name;
    PcmClip (*make)();
};

// Every clip the game plays, each made by its own recipe. The music loops come last: they are
// most of the synthesis, and a backend making the clips in this order (the mixer's) hands out
// each one as soon as it is made.
const ClipRecipe kRecipes[] = {
    {"CoinSound", &MakeCoinSound},
    {"KeySound", &MakeKeySound},
    {"ButtonSound", &MakeButtonSound},
    {"DrawSound", &MakeDrawSound},
    {"BloodSound", &MakeBloodSound},
    {"GlassBreakSound", &MakeGlassBreakSound},
    {"WoodBoxBreakSound", &MakeWoodBoxBreakSound},
    {"BombExplosion", &MakeBombExplosion},
    {"BombFuse", &MakeBombFuse},
    {"BrickPlace", &MakeBrickPlace},
    {"Pickup", &MakePickup},
    {"WinJingle", &MakeWinJingle},
    {"LoseJingle", &MakeLoseJingle},
    {"TileRebuilt", &MakeTileRebuilt},
    {"CountdownTick", &MakeCountdownTick},
    {"MenuMusic", &MenuMusic},
    {"BattleMusic", &BattleMusic},
};

} // namespace

const std::vector<std::string_view>& ClipSynth::Names()
{
    static const std::vector<std::string_view> kNames = []
    {
        std::vector<std::string_view> names;
        for (const ClipRecipe& recipe : kRecipes)
        {
            names.push_back(recipe.name);
        }
        return names;
    }();
    return kNames;
}

PcmClip ClipSynth::Make(std::string_view name)
{
    for (const ClipRecipe& recipe : kRecipes)
    {
        if (recipe.name == name)
        {
            return recipe.make();
        }
    }
    return PcmClip{std::string(name), {}, false};
}

} // namespace engine
