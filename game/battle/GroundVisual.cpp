#include "game/battle/GroundVisual.h"

#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/Ground.h"
#include "game/battle/IBattleCharacter.h"
#include "game/data/PlayerDataSO.h"

#include <cmath>

std::int32_t GroundVisual::StageIndexFor(std::int32_t health, std::int32_t maxHealth, std::int32_t stages)
{
    const float ratio = static_cast<float>(health) / static_cast<float>(maxHealth);
    const float raw = std::floor((1.0f - ratio) * static_cast<float>(stages));
    // Clamped before the conversion, so a health far out of range (or a maximum of 0) never
    // converts an unrepresentable float.
    if (!(raw > 0.0f))
    {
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
    }
}

void GroundVisual::OnDisable()
{
    if (Ground* ground = m_Ground.Get())
    {
        ground->GroundStateChangedEvent.Disconnect<&GroundVisual::GroundStateChangedEvent>(this);
    }
}

void GroundVisual::GroundStateChangedEvent(GroundState groundState)
{
    switch (groundState)
    {
    case GroundState::OwnerChanged:
        OnOwnerChanged();
        break;
    case GroundState::Built:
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
    if (!source)
    {
        return;
    }
    const auto& from = source->GroundModelVisualStages();
    for (std::size_t i = 0; i < from.size() && i < m_GroundModelVisualStages.size(); ++i)
    {
        engine::MeshRenderer* target = m_GroundModelVisualStages[i].Get();
        const engine::MeshRenderer* renderer = from[i].Get();
        if (target && renderer)
        {
            target->SetSharedMaterial(renderer->GetSharedMaterial());
        }
    }
}

void GroundVisual::UpdateModel()
{
    const Ground* ground = m_Ground.Get();
    const auto n = static_cast<std::int32_t>(m_GroundModelVisualStages.size());
    if (n == 0 || !ground)
    {
        return;
    }
    const std::int32_t index = StageIndexFor(ground->Health(), ground->MaxHealth(), n);
    const engine::MeshRenderer* stage = m_GroundModelVisualStages[static_cast<std::size_t>(index)].Get();
    if (index != currentIndex || (stage && !stage->GetSceneObject().IsActiveSelf()))
    {
        currentIndex = index;
        SetActiveModel(index);
    }
}

void GroundVisual::SetActiveModel(std::int32_t index)
{
    for (const auto& stage : m_GroundModelVisualStages)
    {
        if (engine::MeshRenderer* renderer = stage.Get())
        {
            renderer->GetSceneObject().SetActive(false);
        }
    }
    if (index >= 0 && index < static_cast<std::int32_t>(m_GroundModelVisualStages.size()))
    {
        if (engine::MeshRenderer* renderer = m_GroundModelVisualStages[static_cast<std::size_t>(index)].Get())
        {
            renderer->GetSceneObject().SetActive(true);
        }
    }
}

void GroundVisual::GroundDestroyed()
{
    SetActiveModel(-1);
    engine::World& world = GetWorld();
    const engine::Prefab* dummy = m_DummyBodyGroundTemplate.Find(world);
    if (!dummy)
    {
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
