/*
 * Recomputes the pose each frame from the stored start pose and the clock, so an uneven frame rate
 * causes no drift.
 */
#include "game/flow/BobAndSpin.h"

#include "engine/scene/Transform.h"
#include "engine/time/GameTime.h"

#include <cmath>

namespace GameFlow
{

void BobAndSpin::Awake()
{
    m_StartPosition = GetTransform().GetPosition();
    m_StartRotation = GetTransform().GetRotation();
}

void BobAndSpin::Update()
{
    const double now = Time().TimeAsDouble();
    // With the default scale of 2, a start z of 1.5 puts the object 3 seconds ahead of one at z 0.
    const double t =
        UsePositionBasedOffset ? static_cast<double>(m_StartPosition.z * PositionBasedScale) + now : now;
    engine::Transform& transform = GetTransform();
    if (Bob)
    {
        const auto height = static_cast<float>(std::sin(t * static_cast<double>(BobSpeed))) * BobHeight;
        transform.SetPosition(m_StartPosition + engine::Vector3::Up() * height);
    }
    if (Spin)
    {
        // Wrapped in double before narrowing to float, so a long session keeps its precision: 3
        // seconds at 180 degrees per second give 540, wrapped to 180.
        const auto degrees = static_cast<float>(std::fmod(t * static_cast<double>(SpinSpeed), 360.0));
        transform.SetRotation(m_StartRotation *
                              engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()));
    }
}

} // namespace GameFlow
