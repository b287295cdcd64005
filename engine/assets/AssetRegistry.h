#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Result.h"
#include "engine/core/TypeName.h"
#include "engine/scene/WorldService.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

class DocumentCache;
class JsonDocument;
class World;

/// The world's data assets by name. `Load<T>("data/battle/PlayerBattleData")` reads
/// `<content>/data/battle/PlayerBattleData.json` once; its "type" member names the class
/// (`"type": "BattleDataSO"`) and the other members are the fields. Every later load of the
/// name returns the same object. A missing or malformed file, an unknown type, a missing,
/// misspelt or mistyped field, or a reference to such an asset fails with a message naming the
/// file, line and field; failed loads are not kept, so a fixed file loads on the next try.
/// Ownership: a WorldService owning every loaded asset until the world goes; callers share them.
class AssetRegistry : public WorldService
{
public:
    /// A registry over `contentDirectory` (a failed lookup is reported by every load).
    explicit AssetRegistry(Result<std::filesystem::path> contentDirectory);

    /// The registry of `world`, added on first use over ContentDirectory::Resolve().
    static AssetRegistry& Of(World& world);

    /// Sets the content directory (before anything is loaded).
    void SetContentDirectory(std::filesystem::path directory);
    /// The content directory, or why there is none.
    const Result<std::filesystem::path>& GetContentDirectory() const { return m_Content; }
    /// The file an asset name maps to (for messages; loads go through ContentPath).
    std::filesystem::path PathOf(std::string_view name) const;
    /// The file of content name `name` ("levels/level_0" → <content>/levels/level_0.json), or a
    /// failure when the name would leave the content directory: absolute, "..", ".", empty
    /// parts or control characters. (Symlinks inside the folder are followed: a content folder
    /// may be assembled from linked subfolders.)
    Result<std::filesystem::path> ContentPath(std::string_view name) const;

    /// Reads content files through `documents`, shared with other worlds (an autoplay batch's),
    /// instead of parsing each file again; null (the default) reads every file itself. Each
    /// world still makes its own assets from them.
    void ShareDocuments(std::shared_ptr<DocumentCache> documents) { m_Documents = std::move(documents); }
    /// The parsed file `file` of at most `maxBytes`, through the shared documents when there are.
    Result<std::shared_ptr<const JsonDocument>> ReadDocument(const std::filesystem::path& file,
                                                             std::size_t maxBytes) const;

    /// Makes class T loadable under its class name (needed for LoadAny and for loading a
    /// derived class through a base; Load<T> of a concrete T registers T itself).
    template <typename T>
    requires ConstructibleAsset<T>
    void RegisterType() { RegisterFactory(ShortTypeNameOf<T>(), &AssetReader::Make<T>); }
    /// Makes `typeName` loadable through `factory`.
    void RegisterFactory(const std::string& typeName, AssetFactory factory);

    /// The asset `name`, which must be a T.
    template <typename T>
    requires std::derived_from<T, Asset> Result<std::shared_ptr<T>> Load(std::string_view name)
    {
        if constexpr (ConstructibleAsset<T>)
        {
            RegisterType<T>();
        }
        Result<std::shared_ptr<Asset>> any = LoadAny(name);
        if (!any)
        {
            return Result<std::shared_ptr<T>>::Fail(any.Error());
        }
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(any.Value());
        if (!typed)
        {
            const Asset& found = *any.Value();
            return Result<std::shared_ptr<T>>::Fail(PathOf(name).string() +
                                                    ": field \"type\": " + ShortTypeName(typeid(found)) +
                                                    " is not a " + ShortTypeNameOf<T>());
        }
        return Result<std::shared_ptr<T>>::Ok(std::move(typed));
    }
    /// The asset `name`, of whatever registered type its file names.
    Result<std::shared_ptr<Asset>> LoadAny(std::string_view name);
    /// Number of assets loaded.
    std::size_t LoadedCount() const { return m_Assets.size(); }

private:
    Result<std::shared_ptr<Asset>> LoadFile(const std::string& name);

    Result<std::filesystem::path> m_Content;
    std::shared_ptr<DocumentCache> m_Documents;
    std::unordered_map<std::string, std::shared_ptr<Asset>> m_Assets;
    std::unordered_map<std::string, AssetFactory> m_Factories;
    std::vector<std::string> m_Loading; // names being loaded, outermost first (cycle check)
};

} // namespace engine
