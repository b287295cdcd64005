#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace GameFlow
{

/// A decorative motion: a gentle bob up and down and a steady spin about the up axis, both a
/// pure function of game time and the pose the object had on creation (nothing accumulates).
/// With UsePositionBasedOffset, objects along z move out of step. Ownership: a component.
class BobAndSpin : public engine::Component
{
public:
    bool UsePositionBasedOffset = true; ///< offset the phase by the start z position
    float PositionBasedScale = 2.0f;    ///< seconds of phase per unit of start z
    bool Bob = true;                    ///< move up and down
    float BobSpeed = 5.0f;              ///< radians per second
    float BobHeight = 0.2f;             ///< amplitude, world units
    bool Spin = true;                   ///< turn about the up axis
    float SpinSpeed = 180.0f;           ///< degrees per second

    /// Remembers the start pose.
    void Awake() override;
    /// Places the object for the current game time.
    void Update() override;

private:
    engine::Vector3 m_StartPosition;
    engine::Quaternion m_StartRotation;
};

} // namespace GameFlow
