// The query half of PhysicsWorld: overlap, ray and sweep queries.
#include "engine/physics/BulletBackend.h"
#include "engine/physics/CapsuleSweep.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                 QueryTriggers triggers)
{
    SyncTransforms();
    out.clear();
    m_Found.clear();
    const Vector3 e{radius, radius, radius};
    const float r2 = radius * radius;
    m_Index.Query(
        Bounds{center - e, center + e},
        [&](const IndexEntry& entry)
        {
            if (!PassesFilter(entry.tag, mask, triggers))
            {
                return;
            }
            bool touches;
            if (entry.tag & kTagExactBounds)
            {
                // The cell's copy of the box answers without reading the collider's record.
                const Bounds& b = entry.bounds;
                const float dx = std::max({b.min.x - center.x, 0.0f, center.x - b.max.x});
                const float dy = std::max({b.min.y - center.y, 0.0f, center.y - b.max.y});
                const float dz = std::max({b.min.z - center.z, 0.0f, center.z - b.max.z});
                touches = dx * dx + dy * dy + dz * dz <= r2;
            }
            else
            {
                touches = shape_tests::OverlapsSphere(m_Colliders[entry.slot].shape, center, radius);
            }
            if (touches)
            {
                m_Found.emplace_back(entry.order, static_cast<Collider*>(const_cast<void*>(entry.user)));
            }
        });
    std::sort(m_Found.begin(), m_Found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, collider] : m_Found)
    {
        out.push_back(collider);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask,
                           QueryTriggers triggers)
{
    SyncTransforms();
    float best = maxDistance;
    bool found = false;
    std::uint32_t bestSerial = 0;
    m_Index.QueryRay(ray, maxDistance,
                     [&](const IndexEntry& entry)
                     {
                         if (!PassesFilter(entry.tag, mask, triggers))
                         {
                             return best;
                         }
                         const ColliderRecord& r = m_Colliders[entry.slot];
                         Vector3 normal;
                         const float t = shape_tests::Raycast(r.shape, ray, best, normal);
                         // Equal distances go to the older collider, so the answer does not depend on cell
                         // order.
                         if (t >= 0.0f && (!found || t < best || (t == best && r.serial < bestSerial)))
                         {
                             found = true;
                             best = t;
                             bestSerial = r.serial;
                             hit.collider = r.collider;
                             hit.distance = t;
                             hit.normal = normal;
                             hit.point = ray.GetPoint(t);
                         }
                         return best;
                     });
    return found;
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out, LayerMask mask,
                              QueryTriggers triggers)
{
    SyncTransforms();
    out.clear();
    m_Index.QueryRay(ray, maxDistance,
                     [&](const IndexEntry& entry)
                     {
                         const ColliderRecord& r = m_Colliders[entry.slot];
                         if (PassesFilter(entry.tag, mask, triggers))
                         {
                             Vector3 normal;
                             const float t = shape_tests::Raycast(r.shape, ray, maxDistance, normal);
                             if (t >= 0.0f)
                             {
                                 out.push_back(RaycastHit{r.collider, ray.GetPoint(t), normal, t});
                             }
                         }
                         return maxDistance;
                     });
    std::sort(out.begin(), out.end(),
              [this](const RaycastHit& a, const RaycastHit& b)
              {
                  if (a.distance != b.distance)
                  {
                      return a.distance < b.distance;
                  }
                  return m_Colliders[static_cast<std::size_t>(a.collider->m_Slot)].serial <
                         m_Colliders[static_cast<std::size_t>(b.collider->m_Slot)].serial;
              });
}

// An upright capsule (every character's) meets the static ground through the exact sweep on
// the query grid; other capsules meet it through Bullet's sweep of the ground chunks. Any other
// solid near the swept volume (a body, a static solid not on the grid) is swept by Bullet one
// by one, in its world or not.
bool PhysicsWorld::CapsuleCast(Vector3 p1, Vector3 p2, float radius, Vector3 direction, float maxDistance,
                               SweepHit& hit, LayerMask mask, const Rigidbody* ignore)
{
    SyncTransforms();
    const Vector3 dir = direction.Normalized();
    if (dir.LengthSquared() == 0.0f || maxDistance <= 0.0f)
    {
        return false;
    }
    std::int32_t ignoreSlot = -1;
    if (ignore && ignore->m_World == this && ignore->m_Slot >= 0)
    {
        ignoreSlot = ignore->m_Slot;
    }
    constexpr float kUpright = 1e-6f;
    const bool upright = std::fabs(p1.x - p2.x) <= kUpright && std::fabs(p1.z - p2.z) <= kUpright;
    bool fieldNear = false;
    bool found = SweepGround(p1, p2, radius, dir, maxDistance, mask, ignoreSlot, upright, hit, fieldNear);
    const auto take = [&](const BackendHit& bh)
    {
        if (found && bh.fraction * maxDistance >= hit.distance)
        {
            return;
        }
        found = true;
        hit.fraction = bh.fraction;
        hit.distance = bh.fraction * maxDistance;
        hit.point = bh.point;
        hit.normal = bh.normal;
        hit.collider = ResolveSweepHit(static_cast<int>(bh.kind), bh.id, bh.point, bh.normal);
    };
    BackendHit bh;
    if (!upright && fieldNear &&
        m_Backend->SweepCapsule(p1, p2, radius, dir * maxDistance, mask, -1, bh, true, true))
    {
        take(bh);
    }
    for (const auto& [kind, id] : m_SweepOthers)
    {
        if (m_Backend->SweepCapsuleAgainst(static_cast<BackendHit::Kind>(kind), id, p1, p2, radius,
                                           dir * maxDistance, bh))
        {
            take(bh);
        }
    }
    return found;
}

bool PhysicsWorld::SweepGround(Vector3 p1, Vector3 p2, float radius, Vector3 dir, float maxDistance,
                               LayerMask mask, std::int32_t ignoreBody, bool exactField, SweepHit& hit,
                               bool& fieldNear)
{
    const Vector3 reach{radius, radius, radius};
    Bounds swept{p1, p1};
    swept.Encapsulate(Bounds{p2, p2});
    Bounds moved{swept.min + dir * maxDistance, swept.max + dir * maxDistance};
    swept.Encapsulate(moved);
    swept.min = swept.min - reach;
    swept.max = swept.max + reach;
    const Vector3 bottom = p1.y <= p2.y ? p1 : p2;
    const float height = std::fabs(p2.y - p1.y);
    m_SweepOthers.clear();
    fieldNear = false;
    bool found = false;
    std::uint32_t bestSerial = 0;
    const std::vector<IndexEntry>& near = SolidsNear(swept);
    for (const IndexEntry& entry : near)
    {
        // What shares a cell with the swept volume but not a point of its bounds
        // cannot be met: turned away on the cell's copy of the bounds.
        if (!PassesFilter(entry.tag, mask, QueryTriggers::Ignore) || !entry.bounds.Intersects(swept))
        {
            continue;
        }
        if ((entry.tag & kTagField) == 0)
        {
            const ColliderRecord& r = m_Colliders[entry.slot];
            std::pair<int, int> other{-1, -1};
            if (r.presence == Presence::Static)
            {
                other = {static_cast<int>(BackendHit::Kind::Static), r.presenceId};
            }
            else if (r.body >= 0 && r.body != ignoreBody)
            {
                other = {static_cast<int>(BackendHit::Kind::Body),
                         m_Bodies[static_cast<std::size_t>(r.body)].backendId};
            }
            if (other.second >= 0 &&
                std::find(m_SweepOthers.begin(), m_SweepOthers.end(), other) == m_SweepOthers.end())
            {
                m_SweepOthers.push_back(other);
            }
            continue;
        }
        fieldNear = true;
        capsule_sweep::Contact c;
        if (!exactField || !capsule_sweep::Sweep(bottom, height, radius, dir,
                                                 found ? hit.distance : maxDistance, entry.bounds, c))
        {
            continue;
        }
        // Equal distances (a contact on the seam of two tiles) go to the older tile.
        if (!found || c.distance < hit.distance || (c.distance == hit.distance && entry.order < bestSerial))
        {
            found = true;
            bestSerial = entry.order;
            hit.distance = c.distance;
            hit.fraction = c.distance / maxDistance;
            hit.point = c.point;
            hit.normal = c.normal;
            hit.collider = static_cast<Collider*>(const_cast<void*>(entry.user));
        }
    }
    return found;
}

// The index's solid entries that meet `area`, in the order a query visits them. Kept for the
// next sweep while the index is unchanged and the sweep stays inside the area looked at, which
// reaches a little beyond the first sweep asking.
const std::vector<IndexEntry>& PhysicsWorld::SolidsNear(const Bounds& area)
{
    if (m_SweepNearArea.Contains(area) && m_SweepNearVersion == m_Index.GetVersion())
    {
        return m_SweepNear;
    }
    // Up and down more than across: a step's walk moves a character a few centimetres across,
    // its lift and ground probe a few decimetres up and down, and only the reach across can
    // take in more grid cells.
    constexpr float kAcross = 0.15f;
    constexpr float kUpDown = 0.5f;
    const Vector3 e{kAcross, kUpDown, kAcross};
    m_SweepNearArea = Bounds{area.min - e, area.max + e};
    m_SweepNearVersion = m_Index.GetVersion();
    m_SweepNear.clear();
    m_Index.Query(m_SweepNearArea,
                  [&](const IndexEntry& entry)
                  {
                      if ((entry.tag & kTagTrigger) == 0 && entry.bounds.Intersects(m_SweepNearArea))
                      {
                          m_SweepNear.push_back(entry);
                      }
                  });
    return m_SweepNear;
}

Collider* PhysicsWorld::ResolveSweepHit(int kind, int id, Vector3 point, Vector3 normal)
{
    switch (static_cast<BackendHit::Kind>(kind))
    {
    case BackendHit::Kind::Static:
    {
        const std::int32_t slot = id >= 0 && static_cast<std::size_t>(id) < m_StaticOwner.size()
                                      ? m_StaticOwner[static_cast<std::size_t>(id)]
                                      : -1;
        return slot >= 0 ? m_Colliders[static_cast<std::size_t>(slot)].collider : nullptr;
    }
    case BackendHit::Kind::Body:
        for (const std::uint32_t s : m_Movers)
        {
            const ColliderRecord& r = m_Colliders[s];
            if (!r.trigger && m_Bodies[static_cast<std::size_t>(r.body)].backendId == id)
            {
                return r.collider;
            }
        }
        return nullptr;
    case BackendHit::Kind::Field:
    {
        // A merged ground box stands for many tiles: name the one under the contact point.
        const Vector3 probe = point - normal * 0.01f;
        Collider* found = nullptr;
        std::uint32_t bestSerial = 0;
        m_Index.Query(Bounds{probe, probe},
                      [&](const IndexEntry& entry)
                      {
                          const ColliderRecord& r = m_Colliders[entry.slot];
                          if (r.presence == Presence::Field &&
                              shape_tests::OverlapsSphere(r.shape, probe, 0.02f) &&
                              (!found || r.serial < bestSerial))
                          {
                              found = r.collider;
                              bestSerial = r.serial;
                          }
                      });
        return found;
    }
    }
    return nullptr;
}

} // namespace engine
