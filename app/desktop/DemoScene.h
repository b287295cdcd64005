#pragma once

#include "engine/render/RenderView.h"

namespace engine
{
class Scene;
}

namespace app
{

/// The renderer's test field: a side × side board of tiles split between a blue and a red
/// side, some damaged and some gone, two characters, bricks, bombs (one with a glowing fuse),
/// sparks and collection rings. Used by --demo, the screenshot test and the benchmarks.
struct DemoSceneOptions
{
    int side = 50;           ///< tiles along each edge
    bool decorations = true; ///< characters, bricks, bombs, sparks (off: tiles alone)
    bool holes = true;       ///< leave some tiles out and damage others
};

/// Fills `scene` with the test field (objects carry MeshRenderers and one DirectionalLight).
void BuildDemoScene(engine::Scene& scene, const DemoSceneOptions& options = {});
/// A battle-style view of the test field for a window of aspect `aspect` (width / height).
engine::RenderView DemoBattleView(float aspect);
/// A view that shows the whole field.
engine::RenderView DemoOverviewView(float aspect, int side);

} // namespace app
