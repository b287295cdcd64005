#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace engine
{

/// A weak reference to an Object of type T. Resolving costs one pointer test; copying shares
/// the anchor. A handle to a destroyed object reads as none, never as a dangling pointer.
/// Handles are single-threaded: they belong to the world whose objects they name.
template <typename T>
class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {} // NOLINT(google-explicit-constructor): reads as "none"
    /// A handle to `object` (none for null).
    Handle(T* object) // NOLINT(google-explicit-constructor): handles are made from live pointers
        : m_Anchor(object ? static_cast<const Object*>(object)->GetAnchor() : nullptr), m_Ptr(object)
    {
    }
    /// A handle to `object`.
    Handle(T& object) : Handle(&object) {} // NOLINT(google-explicit-constructor)
    /// Converts a handle of a derived type.
    template <typename U>
    Handle(const Handle<U>& other) : m_Anchor(other.m_Anchor), m_Ptr(other.m_Ptr) // NOLINT
    {
    }

    /// The object, or null when it was never set or has been destroyed.
    T* Get() const { return (m_Anchor && m_Anchor->target) ? m_Ptr : nullptr; }
    /// True while the object lives.
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// Forgets the object.
    void Reset()
    {
        m_Anchor.reset();
        m_Ptr = nullptr;
    }

    /// Two handles are equal when they name the same object (or both were never set); a handle
    /// to a destroyed object is not equal to an unset one.
    template <typename U>
    bool operator==(const Handle<U>& o) const
    {
        return m_Anchor == o.m_Anchor;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    /// Identity used for hashing.
    const void* Key() const { return m_Anchor.get(); }

private:
    template <typename U>
    friend class Handle;

    std::shared_ptr<ObjectAnchor> m_Anchor;
    T* m_Ptr = nullptr;
};

} // namespace engine

template <typename T>
struct std::hash<engine::Handle<T>>
{
    std::size_t operator()(const engine::Handle<T>& h) const noexcept { return std::hash<const void*>()(h.Key()); }
};
