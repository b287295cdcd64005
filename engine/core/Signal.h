#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

/// A notice with subscribers bound as (object, member function). Subscribing the same pair
/// twice calls it twice; Disconnect removes the most recent equal subscription. A raise calls
/// the subscribers present when it began, in subscription order: ones added during the raise
/// wait for the next raise, ones removed during it are still called by it. Raising costs no
/// allocation. Subscribers must disconnect before they are destroyed (components do it when
/// disabled).
template <typename... Args>
class Signal
{
public:
    /// Subscribes `Method` of `object`.
    template <auto Method, typename T>
    void Connect(T* object)
    {
        m_Slots.push_back(Slot{object, &Thunk<Method, T>});
    }
    /// Removes the most recent subscription of `Method` of `object`; nothing when absent.
    template <auto Method, typename T>
    void Disconnect(T* object)
    {
        RemoveSlot(Slot{object, &Thunk<Method, T>});
    }
    /// Subscribes a free function with an opaque context pointer.
    void Connect(void* context, void (*fn)(void*, Args...)) { m_Slots.push_back(Slot{context, fn}); }
    /// Removes the most recent subscription of (`context`, `fn`).
    void Disconnect(void* context, void (*fn)(void*, Args...)) { RemoveSlot(Slot{context, fn}); }

    /// Calls every subscriber present when the raise begins.
    void Raise(Args... args)
    {
        const std::size_t count = m_Slots.size();
        ++m_RaiseDepth;
        for (std::size_t i = 0; i < count && i < m_Slots.size(); ++i)
        {
            const Slot slot = m_Slots[i];
            slot.fn(slot.object, args...);
        }
        if (--m_RaiseDepth == 0 && !m_Deferred.empty())
        {
            for (const Slot& s : m_Deferred)
            {
                EraseLast(s);
            }
            m_Deferred.clear();
        }
    }

    /// Number of subscriptions (removals deferred by a running raise still count).
    std::size_t Count() const { return m_Slots.size(); }
    /// True when nobody listens.
    bool Empty() const { return m_Slots.empty(); }

private:
    struct Slot
    {
        void* object;
        void (*fn)(void*, Args...);
        bool operator==(const Slot&) const = default;
    };

    template <auto Method, typename T>
    static void Thunk(void* object, Args... args)
    {
        (static_cast<T*>(object)->*Method)(args...);
    }

    void RemoveSlot(const Slot& s)
    {
        if (m_RaiseDepth > 0)
        {
            m_Deferred.push_back(s);
            return;
        }
        EraseLast(s);
    }

    void EraseLast(const Slot& s)
    {
        for (std::size_t i = m_Slots.size(); i-- > 0;)
        {
            if (m_Slots[i] == s)
            {
                m_Slots.erase(m_Slots.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::vector<Slot> m_Slots;
    std::vector<Slot> m_Deferred;
    int m_RaiseDepth = 0;
};

} // namespace engine
