#pragma once

#include "engine/core/Vector3.h"

#include <bit>
#include <cstdint>

namespace engine
{

/// A running 64-bit hash of a world's state, fed value by value in a fixed order. Floats go in
/// by their bits, so two runs hash alike only when they computed exactly the same numbers.
/// Not for security; good enough that a one-bit change anywhere changes the value. Ownership:
/// a value.
class StateHash
{
public:
    /// Mixes in one 64-bit word.
    void Add(std::uint64_t word)
    {
        m_Value = Rotate(m_Value ^ Mix(word + 0x9e3779b97f4a7c15ULL * ++m_Count), 27) * 0x94d049bb133111ebULL;
    }
    /// Mixes in a signed integer.
    void Add(std::int64_t v) { Add(static_cast<std::uint64_t>(v)); }
    /// Mixes in a 32-bit integer.
    void Add(std::int32_t v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    /// Mixes in a flag.
    void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    /// Mixes in a float's bits.
    void Add(float v) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    /// Mixes in a double's bits.
    void Add(double v) { Add(std::bit_cast<std::uint64_t>(v)); }
    /// Mixes in a vector's three floats.
    void Add(Vector3 v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }

    /// The hash of everything added so far.
    std::uint64_t Value() const { return Mix(m_Value ^ m_Count); }

private:
    static std::uint64_t Rotate(std::uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }
    // The splitmix64 finaliser: every input bit reaches every output bit.
    static std::uint64_t Mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t m_Value = 0x6a09e667f3bcc909ULL;
    std::uint64_t m_Count = 0;
};

} // namespace engine
