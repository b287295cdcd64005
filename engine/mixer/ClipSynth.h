#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// A sound as interleaved 16-bit stereo samples at ClipSynth::kSampleRate.
struct PcmClip
{
    std::string name;                  ///< clip name the game plays it by
    std::vector<std::int16_t> samples; ///< left, right, left, right …
    bool loopable = false;             ///< starts and ends at silence on a beat (music)

    /// Length in seconds.
    double Seconds() const;
};

/// Makes every clip of the game from oscillators, noise and envelopes, so the desktop build
/// needs no sound files. Deterministic: the same name always gives the same samples.
class ClipSynth
{
public:
    /// Sample rate of every clip (Hz).
    static constexpr int kSampleRate = 44100;

    /// The names of every clip it can make (the game's sound ids and the battle sounds), the
    /// short sounds first and the music loops last.
    static const std::vector<std::string_view>& Names();
    /// The clip named `name`; an empty clip for a name it does not know.
    static PcmClip Make(std::string_view name);
};

} // namespace engine
