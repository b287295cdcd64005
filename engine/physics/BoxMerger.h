#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine
{

/// Greedy merge of axis-aligned boxes into fewer boxes covering exactly the same space: boxes
/// with the same height and depth that touch along X become one run, then runs with the same
/// height and width that touch along Z become one slab. A full grid of equal tiles becomes a
/// single box; a grid with holes becomes a few rectangles around them.
namespace box_merger
{
/// Replaces `out` with the merged boxes of `boxes` (which is reordered). Pass `inRowOrder` when
/// `boxes` is already in RowOrder, to skip the first sort.
void Merge(std::vector<Bounds>& boxes, std::vector<Bounds>& out, bool inRowOrder = false);
/// The order of the first pass: by height, then depth along Z, then start along X.
bool RowOrder(const Bounds& a, const Bounds& b);
} // namespace box_merger

} // namespace engine
