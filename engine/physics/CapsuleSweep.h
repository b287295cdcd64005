#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace engine
{

/// Exact sweep of an upright capsule against one axis-aligned box: the ground's tiles and
/// platforms without a general convex cast. An upright capsule swept against a box meets it
/// exactly when its lower inner sphere centre, moved along the ray, comes within the radius of
/// the box stretched down by the capsule's inner height, so the sweep is a ray against a box
/// with rounded edges (faces by slabs, edges and corners by cylinders and spheres). Plain
/// functions, no state.
namespace capsule_sweep
{

/// What a sweep met.
struct Contact
{
    float distance = 0.0f; ///< distance along the direction before contact (world units)
    Vector3 point;         ///< contact point on the box
    Vector3 normal;        ///< unit normal at the contact, pointing from the box to the capsule
};

/// Sweeps the capsule whose inner segment runs upward from `bottom` for `height` (its lower and
/// upper sphere centres), of `radius`, along the unit `direction` for up to `maxDistance`
/// against `box`. True on contact, filling `contact` (out). A capsule already touching the box
/// meets it at distance 0 unless it moves away from it (or along it).
bool Sweep(Vector3 bottom, float height, float radius, Vector3 direction, float maxDistance, const Bounds& box,
           Contact& contact);

} // namespace capsule_sweep

} // namespace engine
