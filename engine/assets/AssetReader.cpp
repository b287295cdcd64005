/*
 * Turns names found in an asset's JSON fields into references: nested assets load through the
 * registry at once, which runs another reader inside this one, while prefab names are only stored.
 */
#include "engine/assets/AssetReader.h"

#include "engine/assets/AssetRegistry.h"

namespace engine
{

AssetReader::AssetReader(const JsonDocument& document, AssetRegistry& registry)
    : BasicJsonReader(document, JsonStrictness::Strict), m_Registry(registry)
{
}

void AssetReader::ReadValue(const Json& json, PrefabRef& value)
{
    if (json.is_null())
    {
        value = PrefabRef();
        return;
    }
    if (!json.is_string())
    {
        FailType("a prefab name or null", json);
        return;
    }
    value = PrefabRef(json.get<std::string>());
}

std::shared_ptr<Asset> AssetReader::Resolve(const std::string& name)
{
    Result<std::shared_ptr<Asset>> loaded = m_Registry.LoadAny(name);
    if (!loaded)
    {
        // The nested load's message becomes this reader's failure, so the asset that named it
        // fails too.
        Fail(loaded.Error());
        return nullptr;
    }
    return loaded.Value();
}

void AssetReader::Register(const std::string& typeName, AssetFactory factory)
{
    m_Registry.RegisterFactory(typeName, factory);
}

} // namespace engine
