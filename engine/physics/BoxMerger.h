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
/// True when `merged`, Merge's result for `boxes`, shows that no two boxes (nor two merged ones)
/// share volume and none is flat: only then do Carve and Fill keep `merged` covering exactly
/// the boxes there are.
bool Disjoint(const std::vector<Bounds>& boxes, const std::vector<Bounds>& merged);
/// Cuts `hole` out of `merged` (disjoint boxes) in place when it lies inside one of them with
/// the same height: that box gives way to the up to four left around the hole, the first in its
/// place and the rest appended (nothing left: the last box moves into its place). False, with
/// `merged` unchanged, when no box holds the hole so.
bool Carve(std::vector<Bounds>& merged, const Bounds& hole);
/// Adds `box` to `merged` (disjoint boxes) in place, joined with each box it extends to one box
/// (along X first, as Merge does); a box joined away leaves its place to the last one. False,
/// with `merged` unchanged, when `box` overlaps one of them.
bool Fill(std::vector<Bounds>& merged, const Bounds& box);
} // namespace box_merger

} // namespace engine
