#pragma once

#include <memory>

namespace engine
{

/// Shared record that outlives the object it names: handles keep the anchor, the object clears
/// `target` when it is destroyed, so every handle then reads as none.
struct ObjectAnchor
{
    class Object* target = nullptr; ///< the live object, or null once destroyed
};

/// Ownership: an Object is owned by exactly one owner (a scene owns scene objects, a scene
/// object owns its components). Everyone else refers to it through Handle<T>, which never
/// dangles: it reads as none once the object is gone.
class Object
{
public:
    Object() : m_Anchor(std::make_shared<ObjectAnchor>(ObjectAnchor{this})) {}
    virtual ~Object() { m_Anchor->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    /// The anchor shared with this object's handles.
    const std::shared_ptr<ObjectAnchor>& GetAnchor() const { return m_Anchor; }

private:
    std::shared_ptr<ObjectAnchor> m_Anchor;
};

} // namespace engine
