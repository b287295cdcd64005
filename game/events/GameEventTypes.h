#pragma once

namespace engine
{
class AssetRegistry;
} // namespace engine

namespace GameFlow
{

/// Makes the game event classes loadable by the name their files give in "type", also through
/// the base (`Load<AbstractGameEvent>`).
class GameEventTypes
{
public:
    /// Registers the classes with `registry`.
    static void Register(engine::AssetRegistry& registry);
};

} // namespace GameFlow
