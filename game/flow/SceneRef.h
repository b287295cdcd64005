#pragma once

#include "game/flow/AbstractLevelData.h"

#include <string>

namespace GameFlow
{

/// A level that is a scene: the path its builder is registered under ("levels/level_0").
/// Ownership: a data asset.
class SceneRef : public AbstractLevelData
{
public:
    std::string m_ScenePath; ///< the scene to load (authored)

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("m_ScenePath", m_ScenePath);
    }
};

} // namespace GameFlow
