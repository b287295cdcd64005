#pragma once

#include <cstdint>

namespace engine
{

/// The one random generator of a world (PCG32). Every draw of the game goes through it, so a
/// seed makes a whole run repeatable. Not thread-safe; each world owns its own.
class Random
{
public:
    /// Creates a generator seeded with `seed`.
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    /// Restarts the sequence from `seed`.
    void Seed(std::uint64_t seed);
    /// The seed last given.
    std::uint64_t GetSeed() const { return m_Seed; }
    /// The generator's position in its sequence (equal states give equal draws from here on);
    /// replays hash it to see that both runs drew the same numbers.
    std::uint64_t GetState() const { return m_State; }
    /// A uniform float in [0, 1], both ends included.
    float Value();
    /// A uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    /// empty (max ≤ min).
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    /// A uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// The next raw 32-bit output.
    std::uint32_t NextUInt();

private:
    std::uint64_t m_State = 0;
    std::uint64_t m_Inc = 0;
    std::uint64_t m_Seed = 0;
};

} // namespace engine
