#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{

class MeshRenderer;

/// A lit fuse: while enabled it pulses the accent flash of a renderer (the bomb's fuse cap
/// glowing white-hot and cooling) and throbs its own object's size (the spark on the fuse).
/// Disabled, it leaves the flash off. Ownership: a component; the renderer is a weak handle.
class FlashPulse : public Component
{
public:
    float m_Frequency = 3.0f; ///< pulses per second
    float m_Throb = 0.3f;     ///< share of its size the object grows and shrinks by

    /// Pulses `target`'s flash.
    void SetTarget(MeshRenderer& target) { m_Target = &target; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Handle<MeshRenderer> m_Target;
    Vector3 m_BaseScale = Vector3::One();
    float m_Age = 0.0f;
};

} // namespace engine
