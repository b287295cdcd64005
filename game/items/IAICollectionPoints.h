#pragma once

namespace engine
{
class SceneObject;
} // namespace engine

/// Implemented by the opponent's controller (a layer above): told where its collectible area
/// collects bricks and bombs when the area takes it as owner.
class IAICollectionPoints
{
public:
    virtual ~IAICollectionPoints() = default;
    /// Remembers the current world position of `point` as where bombs are collected.
    virtual void SetBombCollectionPoint(const engine::SceneObject& point) = 0;
    /// Remembers the current world position of `point` as where bricks are collected.
    virtual void SetBrickCollectionPoint(const engine::SceneObject& point) = 0;
};
