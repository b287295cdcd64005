#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

namespace engine
{

/// Where the 3D view is seen from, for one frame: the camera's matrices and the backdrop
/// behind everything. A plain value filled from the active camera by the front end.
struct RenderView
{
    Matrix4 view;                                   ///< world to eye space
    Matrix4 projection;                             ///< eye to clip space
    Vector3 eye;                                    ///< camera position (world)
    Color backgroundTop{0.45f, 0.78f, 0.98f, 1.0f};    ///< backdrop colour at the top of the screen (sRGB)
    Color backgroundBottom{0.86f, 0.95f, 1.0f, 1.0f};  ///< backdrop colour at the bottom (sRGB)
    float fogStart = 45.0f;                         ///< distance from the eye where haze begins
    float fogEnd = 140.0f;                          ///< distance where surfaces take the bottom backdrop colour

    /// A perspective view from `eye` looking at `target`; `aspect` is width / height.
    static RenderView LookAt(Vector3 eye, Vector3 target, float fovYDeg, float aspect, float zNear = 0.3f,
                             float zFar = 200.0f)
    {
        RenderView v;
        v.view = Matrix4::LookAt(eye, target, Vector3::Up());
        v.projection = Matrix4::Perspective(fovYDeg, aspect, zNear, zFar);
        v.eye = eye;
        return v;
    }
};

} // namespace engine
