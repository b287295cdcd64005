/*
 * Maps asset names to JSON files and loads each into one shared object. A load goes from the
 * cached assets through the name and cycle checks to the file, whose "type" member picks a
 * factory; the factory's reader loads the assets it names by calling back into LoadAny, so loading
 * recurses depth first. Only finished assets enter the cache, while names in progress sit on a
 * stack. A factory must be registered before a file of its type is read.
 */
#include "engine/assets/AssetRegistry.h"

#include "engine/assets/ContentDirectory.h"
#include "engine/assets/DocumentCache.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonDocument.h"

#include <algorithm>
#include <cassert>

namespace engine
{

namespace
{

// Asset names are relative paths inside the content directory, never a way out of it.
bool IsSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/')
    {
        return false;
    }
    std::size_t start = 0;
    // Walks the parts between slashes, rejecting empty ones as in "a//b". For "data/x" the parts
    // are 0 to 4 and 5 to 6; start then becomes 7, past the size of 6, and the loop ends.
    while (start <= name.size())
    {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
        {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        start = end + 1;
    }
    // The cast keeps bytes of 0x80 and above, as in UTF-8 names, from comparing as negative where
    // char is signed and being refused as control characters.
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       { return static_cast<unsigned char>(c) >= 0x20 && c != '\\' && c != 0x7f; });
}

} // namespace

AssetRegistry::AssetRegistry(Result<std::filesystem::path> contentDirectory)
    : m_Content(std::move(contentDirectory))
{
}

AssetRegistry& AssetRegistry::Of(World& world)
{
    if (AssetRegistry* existing = world.FindService<AssetRegistry>())
    {
        return *existing;
    }
    return world.EmplaceService<AssetRegistry>(ContentDirectory::Resolve());
}

void AssetRegistry::SetContentDirectory(std::filesystem::path directory)
{
    m_Content = Result<std::filesystem::path>::Ok(std::move(directory));
}

std::filesystem::path AssetRegistry::PathOf(std::string_view name) const
{
    // ContentPath fails before reaching this fallback, so no load reads from it.
    const std::filesystem::path root = m_Content ? m_Content.Value() : std::filesystem::path("content");
    return root / (std::string(name) + ".json");
}

Result<std::filesystem::path> AssetRegistry::ContentPath(std::string_view name) const
{
    namespace fs = std::filesystem;
    using R = Result<fs::path>;
    if (!IsSafeName(name))
    {
        return R::Fail("content name \"" + std::string(name) +
                       "\" is not a relative path inside the content directory");
    }
    if (!m_Content)
    {
        return R::Fail("cannot find \"" + std::string(name) + "\": " + m_Content.Error());
    }
    return R::Ok(PathOf(name));
}

void AssetRegistry::RegisterFactory(const std::string& typeName, AssetFactory factory)
{
    // Typed loads register their class each time, so a repeat of the same pair is expected and
    // leaves the first entry in place.
    const auto [it, inserted] = m_Factories.try_emplace(typeName, factory);
    // Files name classes without namespaces, so two classes of one name cannot both load.
    assert((inserted || it->second == factory) && "two asset classes share one type name");
    (void)it;
    (void)inserted;
}

Result<std::shared_ptr<Asset>> AssetRegistry::LoadAny(std::string_view name)
{
    using R = Result<std::shared_ptr<Asset>>;
    const std::string key(name);
    // Keys enter the cache only after passing the checks below, so a hit can skip them.
    if (const auto it = m_Assets.find(key); it != m_Assets.end())
    {
        return R::Ok(it->second);
    }
    if (!IsSafeName(name))
    {
        return R::Fail("asset name \"" + key + "\" is not a relative path inside the content directory");
    }
    if (!m_Content)
    {
        return R::Fail("cannot load asset \"" + key + "\": " + m_Content.Error());
    }
    // An asset is cached only once complete, so without this check A naming B naming A would
    // recurse without end; here the message ends in "A -> B -> A".
    if (std::find(m_Loading.begin(), m_Loading.end(), key) != m_Loading.end())
    {
        std::string chain;
        for (const std::string& n : m_Loading)
        {
            chain += n + " -> ";
        }
        return R::Fail(PathOf(name).string() + ": assets refer to each other in a cycle: " + chain + key);
    }
    m_Loading.push_back(key);
    R loaded = LoadFile(key);
    // Popped after a failed load too, so a retry of the name is not mistaken for a cycle.
    m_Loading.pop_back();
    if (loaded)
    {
        loaded.Value()->m_AssetName = key;
        m_Assets.emplace(key, loaded.Value());
    }
    return loaded;
}

Result<std::shared_ptr<const JsonDocument>> AssetRegistry::ReadDocument(const std::filesystem::path& file,
                                                                        std::size_t maxBytes) const
{
    using R = Result<std::shared_ptr<const JsonDocument>>;
    if (m_Documents)
    {
        return m_Documents->Load(file, maxBytes);
    }
    Result<JsonDocument> read = JsonDocument::LoadFile(file, maxBytes);
    if (!read)
    {
        return R::Fail(read.Error());
    }
    return R::Ok(std::make_shared<const JsonDocument>(std::move(read.Value())));
}

Result<std::shared_ptr<Asset>> AssetRegistry::LoadFile(const std::string& name)
{
    using R = Result<std::shared_ptr<Asset>>;
    Result<std::filesystem::path> file = ContentPath(name);
    if (!file)
    {
        return R::Fail(file.Error());
    }
    Result<std::shared_ptr<const JsonDocument>> doc = ReadDocument(file.Value(), JsonDocument::kMaxFileBytes);
    if (!doc)
    {
        return R::Fail(doc.Error());
    }
    const JsonDocument& document = *doc.Value();
    const Json& root = document.Root();
    JsonPath typePath;
    typePath.PushKey("type");
    if (!root.is_object())
    {
        return R::Fail(document.Where({}) + ": an asset file holds one object with a \"type\" member");
    }
    const auto type = root.find("type");
    if (type == root.end() || !type->is_string())
    {
        // A missing member is located at the root, one of the wrong type at the member itself.
        return R::Fail(document.Where(type == root.end() ? JsonPath() : typePath) +
                       ": field \"type\": expected the name of the asset's class");
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const auto factory = m_Factories.find(typeName);
    if (factory == m_Factories.end())
    {
        return R::Fail(document.Where(typePath) + ": field \"type\": unknown asset type \"" + typeName +
                       "\"");
    }
    AssetReader reader(document, *this);
    // Reading fields may register more factories, and a rehash of the map would invalidate the
    // iterator, so it must not be used after this call.
    std::shared_ptr<Asset> asset = factory->second(reader);
    if (!asset)
    {
        return R::Fail(reader.Error());
    }
    return R::Ok(std::move(asset));
}

} // namespace engine
