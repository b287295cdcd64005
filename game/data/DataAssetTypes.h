#pragma once

namespace engine
{
class AssetRegistry;
} // namespace engine

/// Makes every data asset class of the game loadable by the name its files give in "type"
/// (channels, variables, tuning assets). The world's setup calls it once per registry; a
/// typed Load<T> works without it, but loading by name alone (LoadAny) needs it.
class DataAssetTypes
{
public:
    /// Registers the classes with `registry`.
    static void Register(engine::AssetRegistry& registry);
};
