#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

class Component;

/// The components that take part in one per-frame phase (FixedUpdate, Update or LateUpdate),
/// in a contiguous array walked in order. Adding during a walk appends behind the walked
/// range (the newcomer's first call is next frame); removing during a walk leaves a hole that
/// is closed before the next walk. Each component stores its own slot, so both are O(1).
class UpdateList
{
public:
    /// Which virtual a walk calls.
    enum class Phase : std::uint8_t
    {
        FixedUpdate,
        Update,
        LateUpdate,
    };

    explicit UpdateList(Phase phase) : m_Phase(phase) {}

    /// Adds `c`; `slot` (owned by the component) receives its index.
    void Add(Component* c, std::int32_t& slot);
    /// Removes the component in `slot` and resets the slot to -1.
    void Remove(std::int32_t& slot);
    /// Calls the phase's virtual on every member, in order.
    void Walk();
    /// Members, holes included.
    std::size_t Size() const { return m_Items.size(); }
    /// True while Walk runs.
    bool IsWalking() const { return m_Walking; }

private:
    struct Item
    {
        Component* component;
        std::int32_t* slot;
    };
    void Compact();

    std::vector<Item> m_Items;
    std::size_t m_Holes = 0;
    Phase m_Phase;
    bool m_Walking = false;
};

} // namespace engine
