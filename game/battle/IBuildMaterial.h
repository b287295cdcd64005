#pragma once

namespace engine
{
class SceneObject;
} // namespace engine

/// What a tile needs to know of a brick that landed on it: who threw it. Bricks live in a
/// layer above the battleground, so the tile sees them through this interface.
class IBuildMaterial
{
public:
    virtual ~IBuildMaterial() = default;
    /// The character (its scene object) that carried the brick, or null when it never had one.
    virtual engine::SceneObject* GetMaterialOwner() const = 0;
};
