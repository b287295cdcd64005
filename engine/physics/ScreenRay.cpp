/*
 * Unprojects a pixel at the near and far clip depths and joins the two world points into a ray.
 */
#include "engine/physics/ScreenRay.h"

namespace engine
{

Ray ScreenPointToRay(Vector2 screen, float viewportWidth, float viewportHeight, const Matrix4& view,
                     const Matrix4& projection)
{
    // An empty viewport counts as one pixel, which avoids dividing by zero.
    const float w = viewportWidth > 0.0f ? viewportWidth : 1.0f;
    const float h = viewportHeight > 0.0f ? viewportHeight : 1.0f;
    // Maps pixels to -1..1: x = 600 in a width of 800 gives 0.5.
    const float nx = 2.0f * screen.x / w - 1.0f;
    const float ny = 2.0f * screen.y / h - 1.0f;
    const Matrix4 inv = (projection * view).Inverse();
    const Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1.0f});
    const Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

} // namespace engine
