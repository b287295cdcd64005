#pragma once

#include "engine/assets/PrefabRef.h"
#include "engine/core/Handle.h"
#include "engine/pool/PoolResettable.h"
#include "engine/scene/Component.h"
#include "game/battle/GroundState.h"

#include <cstdint>
#include <vector>

namespace engine
{
class MeshRenderer;
} // namespace engine

class Ground;

/// Makes a tile's state visible. The tile carries alternative models, its stages, from
/// intact (0) to most damaged; while the tile stands exactly one is shown, chosen from the
/// remaining health. A change of owner gives the stages the new side's materials, copied stage
/// by stage from the side's tile template; destruction hides every stage and drops a loose,
/// falling copy of the tile from the pool in its place. It only listens: the tile's game state
/// is never touched. Ownership: a component of a pooled tile copy; the tile and the stage
/// renderers are weak references into the same copy.
class GroundVisual : public engine::Component, public engine::PoolResettable
{
public:
    engine::Handle<Ground> m_Ground;             ///< the tile shown (authored)
    engine::PrefabRef m_DummyBodyGroundTemplate; ///< the loose copy dropped on destruction; the owner's on
                                                 ///< every owner change
    std::vector<engine::Handle<engine::MeshRenderer>>
        m_GroundModelVisualStages; ///< stages, 0 intact … last most damaged, each on its own child (authored)
    std::int32_t currentIndex = 0; ///< the stage chosen last by UpdateModel

    /// The model stages (read by other tiles' recolouring).
    const std::vector<engine::Handle<engine::MeshRenderer>>& GroundModelVisualStages() const
    {
        return m_GroundModelVisualStages;
    }
    /// The stage index for `health` of `maxHealth` among `stages` stages: floor((1 − ratio) ×
    /// stages) in single precision, clamped to 0 … stages − 1.
    static std::int32_t StageIndexFor(std::int32_t health, std::int32_t maxHealth, std::int32_t stages);

    /// Subscribes to the tile's state notices.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// A tile back in the pool starts again from stage 0.
    void OnPoolReset() override { currentIndex = 0; }

private:
    void GroundStateChangedEvent(GroundState groundState);
    void OnOwnerChanged();
    void UpdateModel();
    void SetActiveModel(std::int32_t index);
    void GroundDestroyed();
};
