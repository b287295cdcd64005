#pragma once

#include "engine/core/Matrix4.h"

namespace engine
{

class DrawList;
struct RenderView;

/// Where the shadow map looks from: an orthographic light camera fitted round the shadow
/// casters that the view can see, so the map's texels go where the player looks.
class ShadowCamera
{
public:
    /// The light's view-projection for `list`'s casters as seen through `view`.
    static Matrix4 Fit(const DrawList& list, const RenderView& view);
};

} // namespace engine
