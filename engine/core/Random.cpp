/*
 * Produces a repeatable number sequence from a seed. Each draw goes through NextUInt, which
 * advances m_State, so the order and number of calls decide what later calls return.
 */
#include "engine/core/Random.h"

namespace engine
{

void Random::Seed(std::uint64_t seed)
{
    m_Seed = seed;
    m_State = 0;
    // The increment must be odd for the state to run through its full 2^64 period.
    m_Inc = (seed << 1u) | 1u;
    NextUInt();
    m_State += seed ^ 0xda3e39cb94b95bdbULL;
    NextUInt();
}

std::uint32_t Random::NextUInt()
{
    const std::uint64_t old = m_State;
    m_State = old * 6364136223846793005ULL + m_Inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::Value()
{
    // 24 random bits divided by 2^24 − 1 reach both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive)
{
    if (maxExclusive <= minInclusive)
    {
        // An empty range uses up no draw, whereas the float overload takes one even for equal
        // bounds.
        return minInclusive;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's rejection keeps the draw unbiased for spans that do not divide 2^32.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span)
    {
        // This is 2^32 mod span: for a span of 6 it is 4, so draws whose low half is 0 to 3 are
        // repeated.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold)
        {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32u));
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
