#pragma once

#include "engine/assets/PrefabRef.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine
{
class SceneObject;
} // namespace engine

namespace GameFlow
{
class EffectCue;
} // namespace GameFlow

class Bomb;

/// The bomb's effects: the fuse effect shows from pick-up on (hidden on every spawn), the fuse
/// cue sounds when the dropped bomb lands and its fuse starts counting (the sound ends with the
/// bomb), and an explosion effect is spawned from the pool where the bomb explodes. Ownership: a
/// component of the bomb's copy; the bomb, the fuse object and the cue are weak references.
class BombVisual : public engine::Component
{
public:
    engine::Handle<Bomb> m_Bomb;                    ///< the bomb followed
    engine::Handle<engine::SceneObject> m_FuseFxGO; ///< the burning-fuse effect (part of the bomb)
    engine::PrefabRef m_ExplosionFxTemplate;        ///< the explosion effect spawned from the pool
    engine::Handle<GameFlow::EffectCue> m_FuseCue;  ///< the lit fuse's sound (part of the bomb)

    void OnEnable() override;
    void OnDisable() override;

private:
    void M_Bomb_ExplodedEvent();
    void M_Bomb_OnBompPickedUp();
    void M_Bomb_FuseLitEvent();
    void SetFuseVisible(bool visible);
};
