/*
 * Gives a ground tile its look: a damage-stage material in the owner's colours, curbs along the
 * field's border, and pooled effects. Ground's two signals drive it; a state notice can swap the
 * stage set, pick a new stage or hide the model, and SetActiveModel applies a stage to the
 * renderer and the strips together. currentIndex remembers the last stage worn and survives
 * destruction, so it alone does not tell whether the tile is showing. Edges are probed from the
 * tile's position, in Start at first and in OnEnable after a stay in the pool.
 */
#include "game/battle/GroundVisual.h"

#include "engine/grid/GridLayout.h"
#include "engine/nav/NavMesh.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/Ground.h"
#include "game/battle/IBattleCharacter.h"
#include "game/data/PlayerDataSO.h"

#include <cmath>
#include <iterator>

// Splits the health range into equal bands, the first for a nearly whole tile: with a maximum of
// 100 and 4 stages, health 70 gives floor(0.3 * 4) = 1, and 0 or less gives the last stage, 3.
// `stages` must be at least 1, which UpdateModel checks before calling.
std::int32_t GroundVisual::StageIndexFor(std::int32_t health, std::int32_t maxHealth, std::int32_t stages)
{
    const float ratio = static_cast<float>(health) / static_cast<float>(maxHealth);
    const float raw = std::floor((1.0f - ratio) * static_cast<float>(stages));
    // Clamped before the conversion, so a health far out of range (or a maximum of 0) never
    // converts an unrepresentable float.
    if (!(raw > 0.0f))
    {
        // Also reached by NaN, which health 0 over maximum 0 produces; the negated test catches it
        // where raw <= 0 would not.
        return 0;
    }
    const float last = static_cast<float>(stages - 1);
    return raw >= last ? stages - 1 : static_cast<std::int32_t>(raw);
}

void GroundVisual::OnEnable()
{
    if (Ground* ground = m_Ground.Get())
    {
        ground->GroundStateChangedEvent.Connect<&GroundVisual::GroundStateChangedEvent>(this);
        ground->BrickLandedEvent.Connect<&GroundVisual::BrickLanded>(this);
    }
    // A copy the pool hands out again looks at its new place.
    if (m_Started && m_Edges == 0)
    {
        SetEdges(FieldEdgesAt(GetScene(), GetTransform().GetPosition()));
    }
}

void GroundVisual::Start()
{
    m_Started = true;
    SetEdges(FieldEdgesAt(GetScene(), GetTransform().GetPosition()));
}

void GroundVisual::OnDisable()
{
    if (Ground* ground = m_Ground.Get())
    {
        ground->GroundStateChangedEvent.Disconnect<&GroundVisual::GroundStateChangedEvent>(this);
        ground->BrickLandedEvent.Disconnect<&GroundVisual::BrickLanded>(this);
    }
}

void GroundVisual::OnPoolReset()
{
    // The pool brings back the model's switch but not its look: the stage is the visual's.
    currentIndex = 0;
    SetActiveModel(0);
    // SetActiveModel above still works with the old edge bits; this call then hides the strips and
    // clears the bits, which is what makes OnEnable probe again at the next place. The strip
    // objects stay for reuse.
    SetEdges(0);
}

std::int32_t GroundVisual::ShownStage() const
{
    const engine::MeshRenderer* model = m_GroundModel.Get();
    if (!model || !model->IsEnabled() || !m_GroundModelVisualStages)
    {
        return -1;
    }
    const StageMaterials& stages = *m_GroundModelVisualStages;
    for (std::size_t i = 0; i < stages.size(); ++i)
    {
        if (stages[i] == model->GetSharedMaterial())
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

namespace
{
struct EdgeProbe
{
    std::uint8_t side;
    int dx; // columns
    int dz; // rows
};
// A row's position here is also its strip's index in m_EdgeStrips, so SetEdges and ShowStrips rely
// on the table and that array having the same order and size.
constexpr EdgeProbe kEdgeProbes[] = {{GroundVisual::kEdgeLeft, -1, 0},
                                     {GroundVisual::kEdgeRight, 1, 0},
                                     {GroundVisual::kEdgeBack, 0, -1},
                                     {GroundVisual::kEdgeFront, 0, 1}};
} // namespace

// The grid's axes are the tiles' (tiles are laid unturned on it). A neighbour that is no
// visible cell may still be ground — a platform joins the field there — which the navigation
// surface, built from the cells and the platforms, knows.
std::uint8_t GroundVisual::FieldEdgesAt(const engine::Scene& scene, engine::Vector3 position)
{
    const engine::GridLayout* grid = engine::GridLayout::FindIn(scene);
    const int cell = grid ? grid->GetCellAt(position) : -1;
    if (cell < 0)
    {
        return 0;
    }
    const engine::NavMesh* surface = scene.FindSystem<engine::NavMesh>();
    const bool hasSurface = surface && surface->IsBuilt();
    const int columns = grid->GetColumns();
    const int rows = grid->GetRows();
    const engine::Vector3 centre = grid->GetCellPosition(cell, engine::GridSpace::Local);
    const engine::Vector2 step = grid->GetCellSize() + grid->GetSpacing();
    std::uint8_t edges = 0;
    for (const EdgeProbe& probe : kEdgeProbes)
    {
        // Column and row are checked separately because a plain index would wrap: with 10 columns,
        // the left neighbour of cell 20 is column -1 of row 2, not cell 19.
        const int column = cell % columns + probe.dx;
        const int row = cell / columns + probe.dz;
        if (column >= 0 && column < columns && row >= 0 && row < rows && grid->IsCellVisible(row * columns + column))
        {
            continue;
        }
        const engine::Vector3 beyond = grid->GetTransform().TransformPoint(
            centre + engine::Vector3{static_cast<float>(probe.dx) * step.x, 0.0f, static_cast<float>(probe.dz) * step.y});
        // Only asked where no visible cell lies, so the hole under a destroyed neighbour in the
        // grid does not turn this side into an edge. Without a built surface, each such side
        // counts as one.
        if (hasSurface && surface->IsWalkableAt(beyond))
        {
            continue;
        }
        edges |= probe.side;
    }
    return edges;
}

void GroundVisual::SetEdges(std::uint8_t sides)
{
    m_Edges = m_EdgeMaterial ? sides : 0;
    for (std::size_t i = 0; i < std::size(kEdgeProbes); ++i)
    {
        const EdgeProbe& probe = kEdgeProbes[i];
        // A strip is built the first time its side needs one and is then kept, so inner tiles
        // allocate nothing.
        if ((m_Edges & probe.side) == 0 || (m_EdgeStrips && (*m_EdgeStrips)[i].Get()))
        {
            continue;
        }
        if (!m_EdgeStrips)
        {
            m_EdgeStrips = std::make_unique<std::array<engine::Handle<engine::SceneObject>, 4>>();
        }
        // A curb along the side, flush with the tile's wall and a little proud of its top.
        engine::SceneObject& strip = GetScene().CreateObject("EdgeStrip", &GetTransform());
        // The strip's outer face lands on 0.5, half the width of a unit tile: a width of 0.2 would
        // put its centre at 0.4, covering 0.3 to 0.5. In height it runs from -0.1 up to
        // kEdgeStripHeight, so its foot is sunk below the origin.
        const float along = 0.5f - kEdgeStripWidth * 0.5f;
        const float depth = 0.1f;
        strip.GetTransform().SetLocalPosition({static_cast<float>(probe.dx) * along,
                                               (kEdgeStripHeight - depth) * 0.5f,
                                               static_cast<float>(probe.dz) * along});
        strip.GetTransform().SetLocalScale({probe.dx != 0 ? kEdgeStripWidth : 1.0f, kEdgeStripHeight + depth,
                                            probe.dz != 0 ? kEdgeStripWidth : 1.0f});
        strip.AddComponent<engine::MeshRenderer>(engine::MeshId::Box, m_EdgeMaterial).SetCastShadows(false);
        (*m_EdgeStrips)[i] = &strip;
    }
    const Ground* ground = m_Ground.Get();
    ShowStrips(!ground || ground->IsWalkable());
}

void GroundVisual::ShowStrips(bool shown)
{
    if (!m_EdgeStrips)
    {
        return;
    }
    for (std::size_t i = 0; i < m_EdgeStrips->size(); ++i)
    {
        if (engine::SceneObject* strip = (*m_EdgeStrips)[i].Get())
        {
            strip->SetActive(shown && (m_Edges & kEdgeProbes[i].side) != 0);
        }
    }
}

void GroundVisual::BrickLanded()
{
    SpawnEffect(m_BrickLandedFxTemplate);
}

void GroundVisual::SpawnEffect(const engine::PrefabRef& effect)
{
    if (const engine::Prefab* prefab = effect.Find(GetWorld()))
    {
        engine::ObjectPool::Of(GetWorld()).Spawn(*prefab, GetTransform().GetPosition(), engine::Quaternion::Identity());
    }
}

// A rebuild sends OwnerChanged before Built, with health already full: the first swaps in a new
// side's materials while the model is still off, and the second picks stage 0 and switches the
// model on.
void GroundVisual::GroundStateChangedEvent(GroundState groundState)
{
    switch (groundState)
    {
    case GroundState::OwnerChanged:
        OnOwnerChanged();
        break;
    case GroundState::Built:
        UpdateModel();
        SpawnEffect(m_RebuiltFxTemplate);
        break;
    case GroundState::Damaged:
        UpdateModel();
        break;
    case GroundState::Destroyed:
        GroundDestroyed();
        break;
    case GroundState::FillingTheGround:
        break;
    }
}

void GroundVisual::OnOwnerChanged()
{
    const Ground* ground = m_Ground.Get();
    engine::SceneObject* owner = ground ? ground->CurrentOwner() : nullptr;
    const IBattleCharacter* character = owner ? owner->GetComponent<IBattleCharacter>() : nullptr;
    const PlayerDataSO* side = character ? character->GetPlayerDataSO().get() : nullptr;
    if (!side)
    {
        return;
    }
    engine::World& world = GetWorld();
    // Taken before the tile lookup, so the loose copy follows the new owner even when the colours
    // cannot.
    m_DummyBodyGroundTemplate = side->DummyGroundTemplate;
    const engine::Prefab* tile = side->GroundTemplate.Find(world);
    if (!tile)
    {
        world.GetLog().Error("GroundVisual on \"" + GetSceneObject().GetName() +
                             "\": the owner's GroundTemplate \"" + side->GroundTemplate.GetName() +
                             "\" is not a registered prefab; colours kept");
        return;
    }
    const engine::SceneObject& pattern = engine::PrefabLibrary::Of(world).GetTemplateObject(*tile);
    const GroundVisual* source = pattern.GetComponentInChildren<GroundVisual>(true);
    if (!source || !source->m_GroundModelVisualStages)
    {
        return;
    }
    m_GroundModelVisualStages = source->m_GroundModelVisualStages;
    engine::MeshRenderer* model = m_GroundModel.Get();
    const StageMaterials& stages = *m_GroundModelVisualStages;
    if (model && currentIndex >= 0 && currentIndex < static_cast<std::int32_t>(stages.size()))
    {
        model->SetSharedMaterial(stages[static_cast<std::size_t>(currentIndex)]);
    }
}

void GroundVisual::UpdateModel()
{
    const Ground* ground = m_Ground.Get();
    const auto n = m_GroundModelVisualStages ? static_cast<std::int32_t>(m_GroundModelVisualStages->size()) : 0;
    if (n == 0 || !ground)
    {
        return;
    }
    const std::int32_t index = StageIndexFor(ground->Health(), ground->MaxHealth(), n);
    const engine::MeshRenderer* model = m_GroundModel.Get();
    // The second test matters after a tile is destroyed in one blow from full health: currentIndex
    // is still 0 and the rebuild asks for 0 again, so only the disabled renderer tells that the
    // model must come back.
    if (index != currentIndex || (model && !model->IsEnabled()))
    {
        currentIndex = index;
        SetActiveModel(index);
    }
}

// One model wearing the stage's look rather than a model per stage: a tile is one of tens of
// thousands on a large field, and the stages differ in material only.
void GroundVisual::SetActiveModel(std::int32_t index)
{
    // An index outside the set, such as the -1 of GroundDestroyed, or a missing set turns the
    // renderer off; currentIndex is left to the callers.
    const auto n = m_GroundModelVisualStages ? static_cast<std::int32_t>(m_GroundModelVisualStages->size()) : 0;
    const bool shown = index >= 0 && index < n;
    if (engine::MeshRenderer* model = m_GroundModel.Get())
    {
        if (shown)
        {
            model->SetSharedMaterial((*m_GroundModelVisualStages)[static_cast<std::size_t>(index)]);
        }
        model->SetEnabled(shown);
    }
    // The edge goes with the tile: a destroyed edge tile is a hole like any other.
    ShowStrips(index >= 0);
}

void GroundVisual::GroundDestroyed()
{
    // Ground raises Destroyed while IsWalkable is still true, so the strips are hidden through the
    // negative index and not by asking the ground.
    SetActiveModel(-1);
    engine::World& world = GetWorld();
    const engine::Prefab* dummy = m_DummyBodyGroundTemplate.Find(world);
    if (!dummy)
    {
        // A tile with no loose copy set simply vanishes; only a name that finds no prefab is
        // logged.
        if (m_DummyBodyGroundTemplate.IsSet())
        {
            world.GetLog().Error("GroundVisual on \"" + GetSceneObject().GetName() + "\": loose copy \"" +
                                 m_DummyBodyGroundTemplate.GetName() + "\" is not a registered prefab");
        }
        return;
    }
    const Ground* ground = m_Ground.Get();
    const engine::Vector3 at = ground ? ground->GetTransform().GetPosition() : GetTransform().GetPosition();
    engine::ObjectPool::Of(world).Spawn(*dummy, at, engine::Quaternion::Identity());
}
