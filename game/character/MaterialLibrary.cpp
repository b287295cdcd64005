/*
 * Keeps a name-to-material map in a world service that the first call to Of creates.
 */
#include "game/character/MaterialLibrary.h"

#include "engine/render/Material.h"
#include "engine/scene/World.h"

MaterialLibrary& MaterialLibrary::Of(engine::World& world)
{
    if (MaterialLibrary* library = world.FindService<MaterialLibrary>())
    {
        return *library;
    }
    return world.EmplaceService<MaterialLibrary>();
}

void MaterialLibrary::Register(std::string name, std::shared_ptr<engine::Material> material)
{
    // Replacing an entry affects later lookups only; holders of a pointer from Find keep the old
    // material alive.
    m_Materials[std::move(name)] = std::move(material);
}

std::shared_ptr<engine::Material> MaterialLibrary::Find(std::string_view name) const
{
    const auto it = m_Materials.find(std::string(name));
    return it == m_Materials.end() ? nullptr : it->second;
}
