#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

class Component;

/// A type's identity without RTTI: the address of a tag made once per type.
using TypeKey = const void*;

namespace detail
{
template <typename T>
struct TypeTag
{
    static constexpr char id = 0;
};
} // namespace detail

/// The key of `T`.
template <typename T>
constexpr TypeKey TypeKeyOf()
{
    return &detail::TypeTag<T>::id;
}

/// Answers "is this component a T, and where is its T part" for `GetComponent<T>` without a
/// `dynamic_cast` per component: the answer depends only on the component's concrete type and
/// on T, so the first cast of each pair is kept as an offset (or a "no") in a small open-address
/// table. The table grows only when a new pair of types meets: a match in steady state looks
/// up, never allocates. Ownership: owned by the World; one world is used by one thread.
class ComponentCasts
{
public:
    /// The first cast of a pair: `dynamic_cast` of the component to the asked type, or null.
    using Probe = void* (*)(Component&);

    /// `c` (of concrete type `from`) as the type `to`, or null; `probe` answers a pair met for
    /// the first time.
    void* Cast(Component& c, TypeKey from, TypeKey to, Probe probe);
    /// Number of type pairs answered so far (for tests).
    std::size_t Count() const { return m_Used; }

private:
    static constexpr std::int32_t kNoMatch = INT32_MIN;
    struct Entry
    {
        TypeKey from = nullptr;
        TypeKey to = nullptr;
        std::int32_t offset = kNoMatch;
    };

    Entry& Find(TypeKey from, TypeKey to);
    void Grow();

    std::vector<Entry> m_Table;
    std::size_t m_Used = 0;
};

} // namespace engine
