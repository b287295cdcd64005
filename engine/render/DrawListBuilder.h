#pragma once

#include "engine/core/Matrix4.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShadowFootprints.h"
#include "engine/render/TileNeighbourIndex.h"

#include <vector>

namespace engine
{

class MeshRenderer;
class RenderWorld;

/// Choices of a build, for measurements and tools; the defaults are what the game draws.
struct DrawListOptions
{
    bool cullHiddenFaces = true; ///< leave out tile walls pressed against a neighbour
    bool tileTopsOnly = false;   ///< draw tiles as their flat top face alone (a reference figure)
    bool markShadowFree = true;  ///< mark the parts no caster's shadow reaches (off: every part reads the map)
};

/// Turns the RenderWorld's renderers into a DrawList: one batch per (mesh part, blend mode,
/// shadow casting, still or moving, cracked or not, in a shadow's reach or not), tile walls
/// hidden by a neighbouring tile left out, lighting taken from the scene's light. A caster counts as still once its pose has
/// not changed for kStillFrames builds in a row; each build advances that count on the
/// renderer. Ownership: a value that keeps its scratch storage between frames.
class DrawListBuilder
{
public:
    /// Unchanged builds after which a caster counts as still (half a second at 60 Hz).
    static constexpr std::uint16_t kStillFrames = 30;

    /// Fills `out` (cleared first) from every live renderer of `world`.
    void Build(const RenderWorld& world, DrawList& out, const DrawListOptions& options = {});

private:
    static bool TrackStill(MeshRenderer& renderer);

    struct Item
    {
        const MeshRenderer* renderer;
        const Matrix4* world;
        Vector3 position;
        Vector3 scale; // world scale; x is a tile's footprint
        bool onLattice;
        bool still;
        bool casts;
    };

    void Emit(const RenderWorld& world, const Item& item, DrawList& out, const DrawListOptions& options) const;

    std::vector<Item> m_Items;
    TileNeighbourIndex m_Neighbours;
    ShadowFootprints m_Footprints;
};

} // namespace engine
