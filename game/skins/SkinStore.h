#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class StoreBatch;
class World;
} // namespace engine

class SkinCatalogSO;
struct SkinData;

/// The player's skins as the saves keep them: "OwnedSkins", the owned set as JSON text
/// ({"skins": ["Classic", "Mint"]}), and "EquippedSkin", the id of the one worn. What is read is
/// checked against the catalog: damaged text, ids the catalog does not have and an equipped
/// skin that is unknown or not owned are logged as warnings and fall back — the owned set to
/// what is still valid, the worn skin to the default, which is always owned. Ownership:
/// stateless; reads the world's store.
class SkinStore
{
public:
    static constexpr std::string_view kOwnedSkins = "OwnedSkins";     ///< key of the owned set
    static constexpr std::string_view kEquippedSkin = "EquippedSkin"; ///< key of the worn skin

    /// The ids owned, in catalog order, the default among them.
    static std::vector<std::string> ReadOwned(engine::World& world, const SkinCatalogSO& catalog);
    /// The skin worn: the stored one when the catalog has it and it is in `owned`, else the
    /// default. Null only for an empty catalog.
    static const SkinData* ReadEquipped(engine::World& world, const SkinCatalogSO& catalog,
                                        const std::vector<std::string>& owned);
    /// The skin worn, checked against the owned set as stored.
    static const SkinData* ReadEquipped(engine::World& world, const SkinCatalogSO& catalog);
    /// Puts both keys into `batch`: the owned set and the worn skin.
    static void Stage(engine::StoreBatch& batch, const std::vector<std::string>& owned, std::string_view equipped);
};
