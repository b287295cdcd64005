#pragma once

#include "engine/assets/PrefabRef.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PoolResettable.h"
#include "engine/scene/Component.h"
#include "game/battle/GroundState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class MeshRenderer;
class Scene;
class SceneObject;
struct Material;
} // namespace engine

class Ground;

/// Makes a tile's state visible. The tile has one model and a look for each of its stages, from
/// intact (0) to most damaged; while the tile stands the model wears the stage the remaining
/// health calls for. A change of owner gives the tile the new side's stage looks, taken from
/// the side's tile template; destruction hides the model and drops a loose, falling copy of the
/// tile from the pool in its place. It only listens: the tile's game state is never touched.
///
/// It also lets the tile be heard and read: each brick the tile counts spawns the brick effect
/// (a sound) and the rebuild spawns the rebuilt effect; and a tile at the field's edge — a side
/// beyond which nothing can be walked on (no tile, no platform), so stepping over it is a fall —
/// shows a strip along that side while it stands. Ownership: a component of a pooled tile copy;
/// the tile, the model and the strips are weak references into the same copy; the stage looks
/// are shared by every tile of a side.
class GroundVisual : public engine::Component, public engine::PoolResettable
{
public:
    engine::Handle<Ground> m_Ground;             ///< the tile shown (authored)
    engine::PrefabRef m_DummyBodyGroundTemplate; ///< the loose copy dropped on destruction; the owner's on
                                                 ///< every owner change
    /// Stage looks of a side's tiles, 0 intact … last most damaged.
    using StageMaterials = std::vector<std::shared_ptr<engine::Material>>;

    engine::Handle<engine::MeshRenderer> m_GroundModel; ///< the tile's model, on the tile (authored)
    std::shared_ptr<const StageMaterials> m_GroundModelVisualStages; ///< the stage looks (authored)
    std::int32_t currentIndex = 0; ///< the stage chosen last by UpdateModel
    engine::PrefabRef m_BrickLandedFxTemplate;      ///< spawned where each counted brick lands (a sound)
    engine::PrefabRef m_RebuiltFxTemplate;          ///< spawned where the tile is rebuilt (a sound)
    std::shared_ptr<engine::Material> m_EdgeMaterial; ///< the field-edge strips' look (none: no strips)

    /// Sides of a tile, as bits of an edge mask.
    enum EdgeSide : std::uint8_t
    {
        kEdgeLeft = 1,   ///< toward local −X
        kEdgeRight = 2,  ///< toward local +X
        kEdgeBack = 4,   ///< toward local −Z
        kEdgeFront = 8,  ///< toward local +Z
    };
    static constexpr float kEdgeStripWidth = 0.14f;  ///< strip width, share of the tile's side
    static constexpr float kEdgeStripHeight = 0.07f; ///< strip height (it stands this much proud of the top)

    /// The stage looks (read by other tiles' recolouring); none when not authored.
    const std::shared_ptr<const StageMaterials>& GroundModelVisualStages() const { return m_GroundModelVisualStages; }
    /// The stage the model shows, −1 while it is hidden (a destroyed tile) or there is none.
    std::int32_t ShownStage() const;
    /// The stage index for `health` of `maxHealth` among `stages` stages: floor((1 − ratio) ×
    /// stages) in single precision, clamped to 0 … stages − 1.
    static std::int32_t StageIndexFor(std::int32_t health, std::int32_t maxHealth, std::int32_t stages);

    /// The sides of the tile at `position` (in the battle scene `scene`) that face a fall: no
    /// visible grid cell beyond them and, when the scene has a navigation surface, nothing
    /// walkable there either (a platform beside the field is not an edge).
    static std::uint8_t FieldEdgesAt(const engine::Scene& scene, engine::Vector3 position);
    /// Shows strips along the sides in `sides` (EdgeSide bits), none for 0.
    void SetEdges(std::uint8_t sides);
    /// The sides showing a strip.
    std::uint8_t Edges() const { return m_Edges; }

    /// Subscribes to the tile's state notices.
    void OnEnable() override;
    /// Marks the field's edges, once the tiles are laid.
    void Start() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// A tile back in the pool starts again from stage 0, with its edges found anew.
    void OnPoolReset() override;

private:
    void GroundStateChangedEvent(GroundState groundState);
    void BrickLanded();
    void SpawnEffect(const engine::PrefabRef& effect);
    void ShowStrips(bool shown);
    void OnOwnerChanged();
    void UpdateModel();
    void SetActiveModel(std::int32_t index);
    void GroundDestroyed();

    // By side bit, made when first needed; held apart because most tiles of a field are no
    // edge and need none.
    std::unique_ptr<std::array<engine::Handle<engine::SceneObject>, 4>> m_EdgeStrips;
    std::uint8_t m_Edges = 0;
    bool m_Started = false;
};
