#pragma once

namespace engine
{

class World;

/// While alive, components added to active objects wait for their Awake/OnEnable; when the
/// outermost scope closes they run in the order the components were added. Builders and prefab
/// factories open one so that they can wire every field of every component first, the way an
/// authored scene or prefab arrives fully set up before any of its components wakes.
class ConstructionScope
{
public:
    explicit ConstructionScope(World& world);
    ~ConstructionScope() noexcept(false);
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    World& m_World;
};

} // namespace engine
