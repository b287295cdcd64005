#pragma once

#include <cstdint>
#include <string_view>

namespace engine
{

/// A 32-bit FNV-1a hash of a name, computed once (at compile time for literals) so that hot
/// paths compare integers instead of strings: animator parameters, tags, delayed-call names.
class StringHash
{
public:
    constexpr StringHash() = default;
    /// Hashes `text`; usable in constant expressions.
    constexpr explicit StringHash(std::string_view text) : m_Value(Compute(text)) {}

    /// The hash value.
    constexpr std::uint32_t Value() const { return m_Value; }
    /// True for the hash of a non-empty name.
    constexpr bool IsSet() const { return m_Value != 0; }
    constexpr bool operator==(const StringHash&) const = default;

    /// FNV-1a of `text`; the empty string hashes to 0 so that "no name" stays distinguishable.
    static constexpr std::uint32_t Compute(std::string_view text)
    {
        if (text.empty())
        {
            return 0;
        }
        std::uint32_t h = 2166136261u;
        for (const char c : text)
        {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return h;
    }

private:
    std::uint32_t m_Value = 0;
};

} // namespace engine

template <>
struct std::hash<engine::StringHash>
{
    std::size_t operator()(engine::StringHash h) const noexcept { return h.Value(); }
};
