/*
 * Holds a world's construction phase open for exactly the lifetime of a C++ scope.
 */
#include "engine/scene/ConstructionScope.h"

#include "engine/scene/World.h"

namespace engine
{

ConstructionScope::ConstructionScope(World& world) : m_World(world)
{
    m_World.OpenConstruction();
}

ConstructionScope::~ConstructionScope() noexcept(false)
{
    m_World.CloseConstruction();
}

} // namespace engine
