#pragma once

#include "engine/core/Result.h"

#include <string>
#include <utility>

namespace engine
{

class Prefab;
class World;

/// A prefab named by an authored asset. Only the name is kept: the prefab may be registered
/// after the asset is loaded, so the name is looked up in the world's PrefabLibrary each time
/// it is used. Ownership: a plain value.
class PrefabRef
{
public:
    PrefabRef() = default;
    /// A reference to the prefab registered as `name`.
    explicit PrefabRef(std::string name) : m_Name(std::move(name)) {}

    /// The prefab name; empty when none was authored.
    const std::string& GetName() const { return m_Name; }
    /// True when a name was authored.
    bool IsSet() const { return !m_Name.empty(); }
    /// The prefab in `world`'s library, or null when unset or not registered.
    const Prefab* Find(World& world) const;
    /// The prefab, or a failure naming the missing prefab.
    Result<const Prefab*> Resolve(World& world) const;

    bool operator==(const PrefabRef&) const = default;

private:
    std::string m_Name;
};

} // namespace engine
