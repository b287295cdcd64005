#pragma once

#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"

/// Sends its pooled object back to the pool by itself: 0.1 s after each enabling it hands the
/// object to the pool with a delay of m_DespawnDelay (3.1 s after enabling by default).
class AutoDespawn : public engine::Component
{
public:
    float m_DespawnDelay = 3.0f; ///< delay handed to the pool (seconds)

    void OnEnable() override;

    static constexpr engine::StringHash kDespawnObject{"DespawnObject"}; ///< name of the delayed call

private:
    void DespawnObject();
};
