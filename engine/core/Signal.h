#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine
{

/// A notice with subscribers bound as (object, member function). Subscribing the same pair
/// twice calls it twice; Disconnect removes the most recent equal subscription. A raise calls
/// the subscribers present when it began, in subscription order: ones added during the raise
/// wait for the next raise, ones removed during it are still called by it. The list itself
/// changes at once, so a raise started from inside a handler (re-entrant) already sees it.
/// Raising costs no allocation; changing the list during a raise copies it once. A handler
/// that throws ends the raise and the exception reaches the raiser. Subscribers must
/// disconnect before they are destroyed (components do it when disabled).
template <typename... Args>
class Signal
{
public:
    /// Subscribes `Method` of `object`.
    template <auto Method, typename T>
    void Connect(T* object)
    {
        Add(Slot{object, &Thunk<Method, T>});
    }
    /// Removes the most recent subscription of `Method` of `object`; nothing when absent.
    template <auto Method, typename T>
    void Disconnect(T* object)
    {
        Remove(Slot{object, &Thunk<Method, T>});
    }
    /// Subscribes a free function with an opaque context pointer.
    void Connect(void* context, void (*fn)(void*, Args...)) { Add(Slot{context, fn}); }
    /// Removes the most recent subscription of (`context`, `fn`).
    void Disconnect(void* context, void (*fn)(void*, Args...)) { Remove(Slot{context, fn}); }

    /// Calls every subscriber present when the raise begins.
    void Raise(Args... args)
    {
        // The running raise walks this buffer; a change made meanwhile retires it instead of
        // writing into it (see Unshare), so the pointer stays valid until the raise ends.
        const Slot* slots = m_Slots.data();
        const std::size_t count = m_Slots.size();
        RaiseScope scope(*this);
        for (std::size_t i = 0; i < count; ++i)
        {
            slots[i].fn(slots[i].object, args...);
        }
    }

    /// Number of subscriptions.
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

    struct RaiseScope
    {
        explicit RaiseScope(Signal& s) : signal(s)
        {
            ++signal.m_RaiseDepth;
            signal.m_SlotsInUse = true;
        }
        ~RaiseScope()
        {
            if (--signal.m_RaiseDepth == 0)
            {
                if (signal.m_Retired)
                {
                    signal.m_Retired->clear();
                }
                signal.m_SlotsInUse = false;
            }
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        Signal& signal;
    };

    template <auto Method, typename T>
    static void Thunk(void* object, Args... args)
    {
        (static_cast<T*>(object)->*Method)(args...);
    }

    void Add(const Slot& s)
    {
        Unshare();
        m_Slots.push_back(s);
    }

    void Remove(const Slot& s)
    {
        for (std::size_t i = m_Slots.size(); i-- > 0;)
        {
            if (m_Slots[i] == s)
            {
                Unshare();
                m_Slots.erase(m_Slots.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // Before the list changes while a raise walks its buffer: hand that buffer to m_Retired
    // (moving a vector keeps its buffer) and continue on a copy.
    void Unshare()
    {
        if (!m_SlotsInUse)
        {
            return;
        }
        std::vector<Slot> copy = m_Slots;
        if (!m_Retired)
        {
            m_Retired = std::make_unique<std::vector<std::vector<Slot>>>();
        }
        m_Retired->push_back(std::move(m_Slots));
        m_Slots = std::move(copy);
        m_SlotsInUse = false;
    }

    std::vector<Slot> m_Slots;
    // Buffers still walked by running raises, made on the first change during one: most
    // signals never see one, and a signal is in every tile of a field.
    std::unique_ptr<std::vector<std::vector<Slot>>> m_Retired;
    int m_RaiseDepth = 0;
    bool m_SlotsInUse = false; // m_Slots' buffer is walked by a running raise
};

} // namespace engine
