#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quaternion.h"
#include "engine/core/StringHash.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Prefab;

/// Marks the root of a copy made by the ObjectPool and keeps what the pool needs to hand the
/// copy out again as if it were new: which prefab it copies, whether it is in the pool, its
/// life count (bumped on every return, so a delayed return meant for an earlier life is
/// ignored) and the snapshot of its subtree as the prefab built it. Ownership: a component of
/// the copy's root, created and read by the pool only; game code may query it.
class PooledCopy : public Component
{
public:
    /// The prefab the copy was made from.
    const Prefab* GetPrefab() const { return m_Prefab; }
    /// True while the copy waits in the pool.
    bool IsInPool() const { return m_InPool; }
    /// Number of times the copy has been returned.
    std::uint32_t GetLife() const { return m_Life; }

private:
    friend class ObjectPool;

    // What the prefab's factory gave one object of the subtree.
    struct ObjectShape
    {
        std::int32_t parent = -1; // index in the snapshot, -1 for the root
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        std::string tag;
        std::int32_t layer = 0;
        std::uint32_t firstComponent = 0;
        std::uint32_t componentCount = 0;
        bool active = true;
        bool operator==(const ObjectShape&) const = default;
    };
    // The subtree as the factory built it, objects in depth-first order and each one's
    // components' enabled flags. A factory builds its copies alike, so they share one: a field
    // of tiles is tens of thousands of copies of two prefabs.
    struct Shape
    {
        std::vector<ObjectShape> objects;
        std::vector<std::uint8_t> enabled; // by component, in snapshot order
        bool operator==(const Shape&) const = default;
    };

    const Prefab* m_Prefab = nullptr;
    std::shared_ptr<const Shape> m_Shape;
    std::vector<Handle<SceneObject>> m_Objects;  // the copy's objects, in m_Shape's order
    std::vector<Handle<Component>> m_Components; // its components, in m_Shape's order
    std::uint32_t m_Life = 0;
    bool m_InPool = false;
};

} // namespace engine
