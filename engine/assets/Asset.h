#pragma once

#include <string>

namespace engine
{

/// Base of data assets: shared objects holding authored values (tuning, templates, channels).
/// Ownership: the AssetRegistry that loaded an asset keeps it (std::shared_ptr) for as long as
/// the registry lives; readers share it and compare assets by identity. Assets made in code
/// (tests) are owned by whoever made them. A loadable asset class is default-constructible and
/// has a `template <typename Archive> void Serialize(Archive&)` member naming its fields.
class Asset
{
public:
    Asset() = default;
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    /// The name it was loaded under ("data/channels/GameStart"); empty for assets made in code.
    const std::string& GetAssetName() const { return m_AssetName; }

private:
    friend class AssetRegistry;
    std::string m_AssetName;
};

} // namespace engine
