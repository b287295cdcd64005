/*
 * Looks a stored prefab name up afresh at each use; Resolve builds on Find and splits its null
 * into two messages, for an unset name and an unregistered one.
 */
#include "engine/assets/PrefabRef.h"

#include "engine/scene/PrefabLibrary.h"

namespace engine
{

const Prefab* PrefabRef::Find(World& world) const
{
    return IsSet() ? PrefabLibrary::Of(world).Find(m_Name) : nullptr;
}

Result<const Prefab*> PrefabRef::Resolve(World& world) const
{
    if (!IsSet())
    {
        return Result<const Prefab*>::Fail("no prefab was named");
    }
    if (const Prefab* prefab = Find(world))
    {
        return Result<const Prefab*>::Ok(prefab);
    }
    return Result<const Prefab*>::Fail("no prefab named \"" + m_Name + "\" is registered");
}

} // namespace engine
