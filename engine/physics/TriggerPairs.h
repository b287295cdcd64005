#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

/// The trigger contacts of one physics world as sorted pairs of collider slots, with the
/// difference from one fixed step to the next. Ownership: owned by the PhysicsWorld; plain data.
class TriggerPairs
{
public:
    /// A change of contact between collider slots `a` < `b`.
    struct Change
    {
        std::uint32_t a = 0; ///< lower slot
        std::uint32_t b = 0; ///< higher slot
        bool enter = false;  ///< true for a new contact, false for an ended one
    };

    /// Starts collecting the contacts of a step.
    void Begin() { m_Next.clear(); }
    /// Records that slots `a` and `b` touch in this step.
    void Add(std::uint32_t a, std::uint32_t b);
    /// Ends the step: the step's contacts become current; `changes` (out) receives the ended
    /// contacts that had been announced, then the new ones, each in slot order.
    void Commit(std::vector<Change>& changes);
    /// Marks a new contact as announced; false when the contact has ended meanwhile.
    bool MarkDelivered(std::uint32_t a, std::uint32_t b);
    /// Removes every contact of `slot`; `announced` (out) receives the partners of those that had
    /// been announced.
    void RemoveSlot(std::uint32_t slot, std::vector<std::uint32_t>& announced);
    /// Number of current contacts.
    std::size_t Count() const { return m_Current.size(); }

private:
    struct Pair
    {
        std::uint64_t key = 0;
        bool delivered = false;
    };
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b)
    {
        return a < b ? (static_cast<std::uint64_t>(a) << 32) | b : (static_cast<std::uint64_t>(b) << 32) | a;
    }

    std::vector<Pair> m_Current;
    std::vector<Pair> m_Merged;
    std::vector<std::uint64_t> m_Next;
};

} // namespace engine
