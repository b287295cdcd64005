#pragma once

#include "engine/scene/WorldService.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine
{
struct Material;
class World;
} // namespace engine

/// The game's named render materials (the body materials that player data names). Whoever
/// sets up the content registers them; renderers share them. Ownership: a world service
/// sharing its materials with the renderers that use them.
class MaterialLibrary : public engine::WorldService
{
public:
    /// The library of `world`, added on first use.
    static MaterialLibrary& Of(engine::World& world);

    /// Adds (or replaces) the material `name`.
    void Register(std::string name, std::shared_ptr<engine::Material> material);
    /// The material `name`, or null.
    std::shared_ptr<engine::Material> Find(std::string_view name) const;

private:
    std::unordered_map<std::string, std::shared_ptr<engine::Material>> m_Materials;
};
