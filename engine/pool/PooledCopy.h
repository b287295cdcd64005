#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quaternion.h"
#include "engine/core/StringHash.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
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

    struct ObjectState
    {
        Handle<SceneObject> object;
        std::int32_t parent = -1; // index in the snapshot, -1 for the root
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        std::string tag;
        std::int32_t layer = 0;
        std::uint32_t firstComponent = 0;
        std::uint32_t componentCount = 0;
        bool active = true;
    };
    struct ComponentState
    {
        Handle<Component> component;
        bool enabled = true;
    };

    const Prefab* m_Prefab = nullptr;
    std::vector<ObjectState> m_Objects;
    std::vector<ComponentState> m_Components;
    std::uint32_t m_Life = 0;
    bool m_InPool = false;
};

} // namespace engine
