/*
 * Turns three signals of the bomb into effects: pick-up shows the fuse, landing plays the cue and
 * the explosion spawns a pooled effect. The connections last from OnEnable to OnDisable, so each
 * use of a pooled copy connects once.
 */
#include "game/items/BombVisual.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/audio/EffectCue.h"
#include "game/items/Bomb.h"

void BombVisual::OnEnable()
{
    if (Bomb* bomb = m_Bomb.Get())
    {
        bomb->ExplodedEvent.Connect<&BombVisual::M_Bomb_ExplodedEvent>(this);
        bomb->OnBompPickedUp.Connect<&BombVisual::M_Bomb_OnBompPickedUp>(this);
        bomb->FuseLitEvent.Connect<&BombVisual::M_Bomb_FuseLitEvent>(this);
    }
    // A reused copy may still show the fuse from its last use, since nothing here hides it at the
    // explosion.
    SetFuseVisible(false);
}

void BombVisual::OnDisable()
{
    if (Bomb* bomb = m_Bomb.Get())
    {
        bomb->ExplodedEvent.Disconnect<&BombVisual::M_Bomb_ExplodedEvent>(this);
        bomb->OnBompPickedUp.Disconnect<&BombVisual::M_Bomb_OnBompPickedUp>(this);
        bomb->FuseLitEvent.Disconnect<&BombVisual::M_Bomb_FuseLitEvent>(this);
    }
}

void BombVisual::M_Bomb_FuseLitEvent()
{
    if (GameFlow::EffectCue* cue = m_FuseCue.Get())
    {
        cue->Play();
    }
}

void BombVisual::M_Bomb_OnBompPickedUp()
{
    SetFuseVisible(true);
}

void BombVisual::M_Bomb_ExplodedEvent()
{
    // Spawned as an object of its own, because the bomb goes back to the pool in the same
    // explosion.
    if (const engine::Prefab* effect = m_ExplosionFxTemplate.Find(GetWorld()))
    {
        engine::ObjectPool::Of(GetWorld())
            .Spawn(*effect, GetTransform().GetPosition(), engine::Quaternion::Identity());
    }
}

void BombVisual::SetFuseVisible(bool visible)
{
    if (engine::SceneObject* fuse = m_FuseFxGO.Get())
    {
        fuse->SetActive(visible);
    }
}
