#pragma once

#include "engine/core/MathUtil.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine
{

/// Where a camera is and how it sees: the pose and lens a virtual camera proposes and the
/// director hands to the real camera.
struct CameraState
{
    Vector3 position;                             ///< world position
    Quaternion rotation = Quaternion::Identity(); ///< world orientation (looks along its +Z)
    float fieldOfView = 60.0f;                    ///< vertical field of view, degrees
    float nearClip = 0.3f;                        ///< near plane distance, world units
    float farClip = 1000.0f;                      ///< far plane distance, world units

    /// The state a fraction `t` of the way from `a` to `b` (rotation along the shortest arc).
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t)
    {
        CameraState out;
        out.position = Vector3::Lerp(a.position, b.position, t);
        out.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
        out.fieldOfView = math::Lerp(a.fieldOfView, b.fieldOfView, t);
        out.nearClip = math::Lerp(a.nearClip, b.nearClip, t);
        out.farClip = math::Lerp(a.farClip, b.farClip, t);
        return out;
    }
};

} // namespace engine
