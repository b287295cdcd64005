#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PrefabRef.h"
#include "engine/core/TypeName.h"
#include "engine/serial/BasicJsonReader.h"

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

namespace engine
{

class AssetReader;
class AssetRegistry;

/// Makes an asset of one type and reads it from a reader's document; null on failure (the
/// reader holds the message).
using AssetFactory = std::shared_ptr<Asset> (*)(AssetReader& reader);

/// True for asset classes the registry can construct.
template <typename T>
concept ConstructibleAsset =
    std::derived_from<T, Asset> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>;

/// Reads an asset's fields strictly (every field present unless optional, no unknown members)
/// and resolves what assets name: a `std::shared_ptr<T>` field holds another asset's name (or
/// null) and is loaded through the same registry, checked to be a T; a PrefabRef field holds
/// a prefab name (or null), looked up only when used. Ownership: borrows the document and the
/// registry.
class AssetReader final : public BasicJsonReader<AssetReader>
{
public:
    /// A reader over `document` resolving names through `registry`.
    AssetReader(const JsonDocument& document, AssetRegistry& registry);

    using BasicJsonReader::ReadValue;

    /// Reads a reference to another asset by name; null leaves it empty.
    template <typename T>
    requires std::derived_from<T, Asset>
    void ReadValue(const Json& json, std::shared_ptr<T>& value)
    {
        if (json.is_null())
        {
            value.reset();
            return;
        }
        if (!json.is_string())
        {
            FailType("an asset name or null", json);
            return;
        }
        if constexpr (ConstructibleAsset<T>)
        {
            Register(ShortTypeNameOf<T>(), &Make<T>);
        }
        const std::string& name = json.get_ref<const std::string&>();
        std::shared_ptr<Asset> any = Resolve(name);
        if (!any)
        {
            return;
        }
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(any);
        if (!typed)
        {
            const Asset& found = *any;
            Fail("\"" + name + "\" is a " + ShortTypeName(typeid(found)) + ", not a " + ShortTypeNameOf<T>());
            return;
        }
        value = std::move(typed);
    }
    /// Reads a prefab name; null leaves it unset.
    void ReadValue(const Json& json, PrefabRef& value);

    /// Reads the document's root object into `asset`, its "type" member excepted.
    template <typename T>
    Status ReadAsset(T& asset)
    {
        if (BeginObject(Document().Root(), ShortTypeNameOf<T>()))
        {
            Skip("type");
            asset.Serialize(*this);
            EndObject();
        }
        return GetStatus();
    }

    /// The factory of asset class T.
    template <typename T>
    requires ConstructibleAsset<T>
    static std::shared_ptr<Asset> Make(AssetReader& reader)
    {
        auto asset = std::make_shared<T>();
        return reader.ReadAsset(*asset) ? asset : nullptr;
    }

private:
    std::shared_ptr<Asset> Resolve(const std::string& name);
    void Register(const std::string& typeName, AssetFactory factory);

    AssetRegistry& m_Registry;
};

} // namespace engine
