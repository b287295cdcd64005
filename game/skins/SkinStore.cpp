/*
 * Reads the two skin keys from the world's store, checks them against the catalog and stages new
 * values. ReadOwned turns the stored JSON into a checked list, which ReadEquipped needs because a
 * worn skin counts only if it is in that list; the shorter ReadEquipped runs both in that order.
 * Reading changes nothing in the store: corrections exist only in the returned values.
 */
#include "game/skins/SkinStore.h"

#include "engine/scene/World.h"
#include "engine/serial/JsonWriter.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "game/data/SkinCatalogSO.h"
#include "game/save/KeyValueStoreUtils.h"

#include <algorithm>
#include <variant>

namespace
{

// The JSON form of the owned set.
struct OwnedSkins
{
    std::vector<std::string> skins;

    template <typename Archive>
    void Serialize(Archive& archive)
    {
        // The field name is part of the saved format, so renaming it would cut off sets that are
        // already stored.
        archive.Field("skins", skins);
    }
};

bool Contains(const std::vector<std::string>& ids, std::string_view id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

std::vector<std::string> SkinStore::ReadOwned(engine::World& world, const SkinCatalogSO& catalog)
{
    const engine::KeyValueStore& store = engine::StoreService::Of(world).Store();
    // A damaged text is reported by the reader, which then hands back an empty set.
    const OwnedSkins stored = GameFlow::KeyValueStoreUtils::Read<OwnedSkins>(store, kOwnedSkins, world.GetLog());
    for (const std::string& id : stored.skins)
    {
        if (!catalog.Find(id))
        {
            world.GetLog().Warning(store.Describe() + " key \"" + std::string(kOwnedSkins) + "\": no skin \"" + id +
                                   "\" in the catalog; it is left out");
        }
    }
    std::vector<std::string> owned;
    const SkinData* fallback = catalog.Default();
    // Walking the catalog instead of the stored list gives catalog order and drops unknown and
    // repeated ids: with a catalog of Classic (the default) and Mint, a stored Mint, Gone, Mint
    // comes back as Classic, Mint.
    for (const SkinData& skin : catalog.m_Skins)
    {
        // The default is matched by address, so this relies on Default() pointing into m_Skins.
        if (&skin == fallback || Contains(stored.skins, skin.id))
        {
            owned.push_back(skin.id);
        }
    }
    return owned;
}

const SkinData* SkinStore::ReadEquipped(engine::World& world, const SkinCatalogSO& catalog,
                                        const std::vector<std::string>& owned)
{
    const engine::KeyValueStore& store = engine::StoreService::Of(world).Store();
    const SkinData* fallback = catalog.Default();
    const std::optional<engine::StoreValue> stored = store.Find(kEquippedSkin);
    if (!stored)
    {
        return fallback;
    }
    const std::string where = store.Describe() + " key \"" + std::string(kEquippedSkin) + "\": ";
    const std::string* id = std::get_if<std::string>(&*stored);
    const SkinData* skin = id ? catalog.Find(*id) : nullptr;
    // A null skin has two causes; testing the id first keeps the messages apart and keeps *id
    // below from reading through null.
    if (!id)
    {
        world.GetLog().Warning(where + "holds a number, not a skin's name; wearing the default skin");
    }
    else if (!skin)
    {
        world.GetLog().Warning(where + "no skin \"" + *id + "\" in the catalog; wearing the default skin");
    }
    else if (!Contains(owned, skin->id))
    {
        world.GetLog().Warning(where + "skin \"" + *id + "\" was never bought; wearing the default skin");
        skin = nullptr;
    }
    return skin ? skin : fallback;
}

const SkinData* SkinStore::ReadEquipped(engine::World& world, const SkinCatalogSO& catalog)
{
    return ReadEquipped(world, catalog, ReadOwned(world, catalog));
}

void SkinStore::Stage(engine::StoreBatch& batch, const std::vector<std::string>& owned, std::string_view equipped)
{
    // The set is written as given, unchecked against the catalog; the check comes when it is read.
    batch.SetString(kOwnedSkins, engine::JsonWriter::Write(OwnedSkins{owned}));
    batch.SetString(kEquippedSkin, std::string(equipped));
}
