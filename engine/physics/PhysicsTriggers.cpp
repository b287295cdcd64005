// The trigger half of PhysicsWorld: finding contacts after each step and delivering notices.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace engine
{

void PhysicsWorld::UpdateTriggerFloors()
{
    m_TriggerFloorsStale = false;
    for (int layer = 0; layer < 32; ++layer)
    {
        float floor = kNoFloor;
        for (int other = 0; other < 32; ++other)
        {
            if ((m_LayerMasks[layer] & LayerBit(other)) != 0)
            {
                floor = std::fmin(floor, m_LowestTrigger[other]);
            }
        }
        m_TriggerFloor[layer] = floor;
    }
}

void PhysicsWorld::FindTriggerContacts()
{
    if (m_TriggerFloorsStale)
    {
        UpdateTriggerFloors();
    }
    m_Pairs.Begin();
    for (const std::uint32_t slot : m_Movers)
    {
        const ColliderRecord& r = m_Colliders[slot];
        // A solid meets triggers only, and one wholly below every trigger its layer could meet
        // (a broken tile's copy falling away under the field) has nothing to look for.
        if (!r.trigger && r.bounds.max.y < m_TriggerFloor[r.layer & 31])
        {
            continue;
        }
        const SceneObject* owner = &r.collider->GetSceneObject();
        m_Index.Query(r.bounds,
                      [&](const IndexEntry& entry)
                      {
                          // The cell's copies of the tag and bounds turn solid neighbours, other
                          // layers and what only shares the cell (four entries of five) away
                          // before the record is read.
                          const std::uint32_t other = entry.slot;
                          if (other == slot || (!r.trigger && (entry.tag & kTagTrigger) == 0) ||
                              (m_LayerMasks[r.layer] & LayerBit(static_cast<int>(entry.tag & kTagLayerMask))) == 0 ||
                              !entry.bounds.Intersects(r.bounds))
                          {
                              return;
                          }
                          const ColliderRecord& o = m_Colliders[other];
                          // Two bodies find each other: the lower slot reports.
                          if (o.body >= 0 && (other < slot || o.body == r.body))
                          {
                              return;
                          }
                          if (&o.collider->GetSceneObject() == owner)
                          {
                              return;
                          }
                          if (shape_tests::Overlaps(r.shape, o.shape))
                          {
                              m_Pairs.Add(slot, other);
                          }
                      });
    }
    m_Pairs.Commit(m_Changes);
    if (m_Changes.empty())
    {
        return;
    }
    // Callbacks may enable, disable or destroy colliders; handles tell who is still there.
    m_Events.clear();
    for (const TriggerPairs::Change& ch : m_Changes)
    {
        m_Events.push_back(
            TriggerEvent{m_Colliders[ch.a].collider, m_Colliders[ch.b].collider, ch.a, ch.b, ch.enter});
    }
    for (std::size_t i = 0; i < m_Events.size(); ++i)
    {
        const TriggerEvent e = m_Events[i];
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b)
        {
            continue;
        }
        if (e.enter && !m_Pairs.MarkDelivered(e.slotA, e.slotB))
        {
            continue;
        }
        DeliverTrigger(a->GetSceneObject(), *b, e.enter);
        DeliverTrigger(b->GetSceneObject(), *a, e.enter);
    }
}

void PhysicsWorld::DeliverTrigger(SceneObject& target, Collider& other, bool enter)
{
    if (target.IsPendingDestroy())
    {
        return;
    }
    // Live components hear every contact; an object switched off keeps hearing the ends of its
    // contacts, so that nobody is left believing it still stands in a volume.
    const auto& comps = target.GetComponents();
    for (std::size_t i = 0; i < comps.size(); ++i)
    {
        Component* c = comps[i].get();
        const bool deliver = c->IsActiveAndEnabled() || (!enter && !target.IsActiveInHierarchy() &&
                                                         c->IsEnabled() && !c->IsPendingDestroy());
        if (!deliver)
        {
            continue;
        }
        if (enter)
        {
            c->OnTriggerEnter(other);
        }
        else
        {
            c->OnTriggerExit(other);
        }
    }
}

} // namespace engine
