#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// Where shadows can fall this frame: every caster's box, seen along the light, is laid on a
/// coarse grid that keeps the highest caster top over each cell. A receiver's box whose cells
/// hold no caster above its own bottom lies in no caster's shadow (light only falls, so a
/// caster lower than a point cannot hide it), so its pixels may skip the shadow map. Answers
/// err only toward "may be shaded". Ownership: a value that keeps its storage between frames.
class ShadowFootprints
{
public:
    /// World units a receiver's box is widened by on each side: the reach of the shadow map's
    /// filter taps round a point, good for light-camera texels up to kMargin / 2.5 wide.
    static constexpr float kMargin = 0.25f;
    /// Most grid cells along each side (cells grow on a large field).
    static constexpr int kMaxCells = 256;

    /// Starts a frame lit along `lightDirection` (the way the light travels); a light that
    /// does not fall (grazing or upward) leaves every receiver "may be shaded".
    void Begin(Vector3 lightDirection);
    /// Adds a caster by its world box (call before Finish).
    void AddCaster(Vector3 lo, Vector3 hi);
    /// Lays the casters on the grid.
    void Finish();
    /// False when no caster can shade any point of the world box lo–hi (after Finish).
    bool MayBeShaded(Vector3 lo, Vector3 hi) const;

    /// The world box of a mesh-space box `lo`–`hi` under the 3×4 transform `m`.
    static void WorldBox(const Matrix4& m, Vector3 lo, Vector3 hi, Vector3& worldLo, Vector3& worldHi);

private:
    struct Rect
    {
        float x0, z0, x1, z1;
    };
    struct Caster
    {
        Rect rect;
        float top;
    };

    // The box's outline on the plane y = 0 when slid along the light.
    Rect Project(Vector3 lo, Vector3 hi) const;

    std::vector<Caster> m_Casters;
    std::vector<float> m_Top; // highest caster top over each cell, by rows of m_Columns
    Rect m_Bounds{};
    float m_Cell = 1.0f;
    int m_Columns = 0;
    int m_Rows = 0;
    float m_Kx = 0.0f; // horizontal slide per unit of height
    float m_Kz = 0.0f;
    bool m_Falls = false;
};

} // namespace engine
