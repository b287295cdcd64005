#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletBackend.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SlotList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

namespace
{
// Ground chunks of 8 × 8 units: few enough Bullet objects per step, and a re-merge of one
// chunk after a tile changes stays within a few microseconds.
constexpr float kDefaultChunkSize = 8.0f;

// A collider's volume in the frame of the body on its object.
BodyPart MakeBodyPart(const WorldShape& s, Vector3 bodyPosition, Quaternion bodyRotation)
{
    BodyPart part;
    part.kind = s.kind;
    const Quaternion inv = bodyRotation.Inverse();
    part.localPosition = inv * (s.center - bodyPosition);
    part.radius = s.radius;
    if (s.kind == ShapeKind::Box)
    {
        // Local half extents: project the box's world axes on the body's axes.
        const Vector3 bodyAxes[3] = {bodyRotation * Vector3::Right(), bodyRotation * Vector3::Up(),
                                     bodyRotation * Vector3::Forward()};
        const float h[3] = {s.half.x, s.half.y, s.half.z};
        float out[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                out[i] += std::fabs(Vector3::Dot(bodyAxes[i], s.axis[j])) * h[j];
            }
        }
        part.half = {out[0], out[1], out[2]};
    }
    else if (s.kind == ShapeKind::Capsule)
    {
        const Vector3 seg = s.segB - s.segA;
        part.segment = seg.Length();
        const Vector3 localDir = inv * seg;
        if (part.segment > 1e-6f)
        {
            part.localRotation =
                Quaternion::LookRotation(Vector3::Cross(Vector3::Right(), localDir).LengthSquared() > 1e-8f
                                             ? Vector3::Cross(Vector3::Right(), localDir)
                                             : Vector3::Forward(),
                                         localDir);
        }
    }
    return part;
}
} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(scene), m_Backend(std::make_unique<BulletBackend>(kDefaultChunkSize))
{
    for (std::uint32_t& m : m_LayerMasks)
    {
        m = 0xffffffffu;
    }
    std::fill(std::begin(m_LowestTrigger), std::end(m_LowestTrigger), kNoFloor);
    std::fill(std::begin(m_TriggerFloor), std::end(m_TriggerFloor), kNoFloor);
    m_Backend->SetGravity(m_Gravity);
    // Lists that grow with what touches what: room up front keeps the first crowded moments
    // of a match from allocating.
    m_Partners.reserve(64);
    m_PendingPoses.reserve(16);
    m_SweepOthers.reserve(16);
    m_SweepNear.reserve(64);
    m_PartnerStack.reserve(64);
    m_SolidParts.reserve(8);
    m_TriggerParts.reserve(8);
}

PhysicsWorld::~PhysicsWorld()
{
    // Colliders outliving the world (a scene torn down without disabling) must not call back.
    for (ColliderRecord& r : m_Colliders)
    {
        if (r.live && r.collider)
        {
            r.collider->m_World = nullptr;
            r.collider->m_Slot = -1;
        }
    }
    for (BodyRecord& b : m_Bodies)
    {
        if (b.live && b.body)
        {
            b.body->m_World = nullptr;
            b.body->m_Slot = -1;
        }
    }
}

void PhysicsWorld::SetGravity(Vector3 gravity)
{
    m_Gravity = gravity;
    m_Backend->SetGravity(gravity);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const
{
    return (m_LayerMasks[a & 31] & LayerBit(b)) != 0;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide)
{
    if (GetLayerCollision(a, b) == collide)
    {
        return;
    }
    if (collide)
    {
        m_LayerMasks[a & 31] |= LayerBit(b);
        m_LayerMasks[b & 31] |= LayerBit(a);
    }
    else
    {
        m_LayerMasks[a & 31] &= ~LayerBit(b);
        m_LayerMasks[b & 31] &= ~LayerBit(a);
    }
    m_TriggerFloorsStale = true;
    m_ParkStale = true;
    m_Backend->SetLayerMasks(m_LayerMasks);
}

void PhysicsWorld::SetQueryCellSize(float size)
{
    if (m_Index.Count() == 0)
    {
        m_Index.SetCellSize(size);
    }
}

void PhysicsWorld::Reserve(std::size_t colliders, const Bounds& area)
{
    m_Colliders.reserve(m_Colliders.size() + colliders);
    m_Watches.reserve(m_Watches.size() + colliders);
    m_Index.Reserve(m_Colliders.capacity(), area);
}

int PhysicsWorld::GetSimulationObjectCount() const
{
    return m_Backend->GetObjectCount();
}

// --- registration ----------------------------------------------------------------------------

void PhysicsWorld::RegisterCollider(Collider& c)
{
    assert(c.m_Slot < 0);
    const std::uint32_t slot = TakeSlot(m_Colliders, m_FreeColliders);
    ColliderRecord& r = m_Colliders[slot];
    r = ColliderRecord{};
    r.collider = &c;
    r.live = true;
    r.serial = m_NextSerial++;
    c.m_Slot = static_cast<std::int32_t>(slot);
    Transform& t = c.GetTransform();
    t.SetChangeWatched(true);
    r.shape = c.ComputeWorldShape();
    r.bounds = r.shape.ComputeBounds();
    r.version = t.GetVersion();
    r.layer = c.GetSceneObject().GetLayer();
    r.trigger = c.IsTrigger();
    if (r.trigger)
    {
        NoteTriggerBottom(r);
    }
    WatchRecord& watch = Watch(t);
    r.nextOnObject = watch.firstCollider;
    watch.firstCollider = static_cast<std::int32_t>(slot);
    if (Rigidbody* body = c.GetComponent<Rigidbody>(); body && body->m_World == this && body->m_Slot >= 0)
    {
        r.body = body->m_Slot;
        m_Movers.push_back(slot);
        MarkBodyDirty(r.body);
    }
    else
    {
        MarkSimDirty(slot);
    }
    m_Index.Insert(IndexEntry{slot, r.serial, r.bounds, MakeTag(r), false, &c});
}

void PhysicsWorld::UnregisterCollider(Collider& c)
{
    if (c.m_Slot < 0)
    {
        return;
    }
    const auto slot = static_cast<std::uint32_t>(c.m_Slot);
    // End its announced contacts while both sides still exist.
    // A partner's exit handler may disable further colliders, which come through here again:
    // each call works on its own stretch of the stack, read by index since it may move.
    m_Pairs.RemoveSlot(slot, m_Partners);
    const std::size_t base = m_PartnerStack.size();
    m_PartnerStack.insert(m_PartnerStack.end(), m_Partners.begin(), m_Partners.end());
    const std::size_t end = m_PartnerStack.size();
    for (std::size_t i = base; i < end; ++i)
    {
        const std::uint32_t other = m_PartnerStack[i];
        ColliderRecord& o = m_Colliders[other];
        if (o.live && o.collider)
        {
            Collider& otherCollider = *o.collider;
            DeliverTrigger(c.GetSceneObject(), otherCollider, false);
            DeliverTrigger(otherCollider.GetSceneObject(), c, false);
        }
    }
    m_PartnerStack.resize(base);
    ColliderRecord& r = m_Colliders[slot];
    RemovePresence(r);
    if (r.body >= 0)
    {
        MarkBodyDirty(r.body);
        m_Movers.erase(std::remove(m_Movers.begin(), m_Movers.end(), slot), m_Movers.end());
    }
    m_Index.Remove(slot);
    if (WatchRecord* watch = FindWatch(c.GetTransform()))
    {
        std::int32_t* link = &watch->firstCollider;
        while (*link >= 0 && *link != static_cast<std::int32_t>(slot))
        {
            link = &m_Colliders[static_cast<std::size_t>(*link)].nextOnObject;
        }
        if (*link >= 0)
        {
            *link = r.nextOnObject;
        }
        r.nextOnObject = -1;
        ReleaseWatchIfEmpty(c.GetTransform());
    }
    r.live = false;
    r.collider = nullptr;
    r.simDirty = false;
    c.m_Slot = -1;
    m_FreeColliders.push_back(slot);
}

void PhysicsWorld::OnColliderChanged(Collider& c)
{
    const auto slot = static_cast<std::uint32_t>(c.m_Slot);
    ColliderRecord& r = m_Colliders[slot];
    r.trigger = c.IsTrigger();
    RefreshShape(slot, true);
    MarkColliderDirty(slot);
}

// A tile carved or restored flips its collider between solid and trigger: its volume stays as
// it is (a move since the last sync is the moved-transform pass's), so only its filter bits
// and its presence change, and the carve's frame skips the shape's recomputation.
void PhysicsWorld::OnTriggerSwitched(Collider& c)
{
    const auto slot = static_cast<std::uint32_t>(c.m_Slot);
    ColliderRecord& r = m_Colliders[slot];
    r.trigger = c.IsTrigger();
    if (r.trigger)
    {
        NoteTriggerBottom(r);
    }
    m_Index.Update(slot, r.bounds, MakeTag(r));
    MarkColliderDirty(slot);
}

void PhysicsWorld::RegisterBody(Rigidbody& b)
{
    assert(b.m_Slot < 0);
    const std::int32_t slot = TakeSlot(m_Bodies, m_FreeBodies);
    BodyRecord& rec = m_Bodies[static_cast<std::size_t>(slot)];
    rec = BodyRecord{};
    rec.body = &b;
    rec.live = true;
    b.m_Slot = slot;
    Transform& t = b.GetTransform();
    t.SetChangeWatched(true);
    Watch(t).body = slot;
    rec.lastPosition = t.GetPosition();
    for (const auto& comp : b.GetSceneObject().GetComponents())
    {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (c && c->m_World == this && c->m_Slot >= 0)
        {
            const auto cs = static_cast<std::uint32_t>(c->m_Slot);
            ColliderRecord& r = m_Colliders[cs];
            RemovePresence(r);
            r.body = slot;
            m_Index.Update(cs, r.bounds, MakeTag(r));
            m_Movers.push_back(cs);
        }
    }
    MarkBodyDirty(slot);
}

void PhysicsWorld::UnregisterBody(Rigidbody& b)
{
    if (b.m_Slot < 0)
    {
        return;
    }
    const std::int32_t slot = b.m_Slot;
    BodyRecord& rec = m_Bodies[static_cast<std::size_t>(slot)];
    if (rec.backendId >= 0)
    {
        m_Backend->RemoveBody(rec.backendId);
    }
    // A body's colliders are the ones on its own object.
    if (const WatchRecord* watch = FindWatch(b.GetTransform()))
    {
        for (std::int32_t s = watch->firstCollider; s >= 0;
             s = m_Colliders[static_cast<std::size_t>(s)].nextOnObject)
        {
            ColliderRecord& r = m_Colliders[static_cast<std::size_t>(s)];
            if (r.live && r.body == slot)
            {
                r.body = -1;
                m_Index.Update(static_cast<std::uint32_t>(s), r.bounds, MakeTag(r));
                MarkSimDirty(static_cast<std::uint32_t>(s));
            }
        }
    }
    m_Movers.erase(std::remove_if(m_Movers.begin(), m_Movers.end(),
                                  [this](std::uint32_t s) { return m_Colliders[s].body < 0; }),
                   m_Movers.end());
    b.m_Velocity = Vector3::Zero();
    rec = BodyRecord{};
    m_ParkStale = true;
    b.m_Slot = -1;
    if (WatchRecord* watch = FindWatch(b.GetTransform()))
    {
        watch->body = -1;
        ReleaseWatchIfEmpty(b.GetTransform());
    }
    m_FreeBodies.push_back(slot);
}

void PhysicsWorld::OnBodyChanged(Rigidbody& b)
{
    if (b.m_Slot >= 0)
    {
        MarkBodyDirty(b.m_Slot);
    }
}

// --- keeping Bullet in step ------------------------------------------------------------------

// A character turning on the spot, or a ball spinning, moves its transform but not its bounds:
// the index keeps what it holds then (a changed collider's switches always reach it).
void PhysicsWorld::RefreshShape(std::uint32_t slot, bool changed)
{
    ColliderRecord& r = m_Colliders[slot];
    const Bounds before = r.bounds;
    const std::uint32_t tagBefore = MakeTag(r); // a switch changed since is the `changed` case
    r.shape = r.collider->ComputeWorldShape();
    r.bounds = r.shape.ComputeBounds();
    r.version = r.collider->GetTransform().GetVersion();
    const std::uint32_t tag = MakeTag(r);
    if (r.trigger)
    {
        NoteTriggerBottom(r);
    }
    if (changed || tag != tagBefore || before != r.bounds)
    {
        m_Index.Update(slot, r.bounds, tag);
    }
}

void PhysicsWorld::NoteTriggerBottom(const ColliderRecord& r)
{
    float& lowest = m_LowestTrigger[r.layer & 31];
    if (r.bounds.min.y < lowest)
    {
        lowest = r.bounds.min.y;
        m_TriggerFloorsStale = true;
    }
}

// A collider's switches or volume changed: its body is rebuilt, or else its ground presence.
void PhysicsWorld::MarkColliderDirty(std::uint32_t slot)
{
    const ColliderRecord& r = m_Colliders[slot];
    if (r.body >= 0)
    {
        MarkBodyDirty(r.body);
    }
    else
    {
        MarkSimDirty(slot);
    }
}

void PhysicsWorld::MarkSimDirty(std::uint32_t slot)
{
    ColliderRecord& r = m_Colliders[slot];
    if (!r.simDirty)
    {
        r.simDirty = true;
        m_SimDirty.push_back(slot);
    }
}

void PhysicsWorld::MarkBodyDirty(std::int32_t body)
{
    BodyRecord& b = m_Bodies[static_cast<std::size_t>(body)];
    if (!b.dirty)
    {
        b.dirty = true;
        m_DirtyBodies.push_back(body);
    }
}

void PhysicsWorld::RemovePresence(ColliderRecord& r)
{
    switch (r.presence)
    {
    case Presence::Field:
        m_Backend->RemoveFieldBox(r.presenceId);
        WakeBodiesNear(r.bounds);
        break;
    case Presence::Static:
        m_StaticOwner[static_cast<std::size_t>(r.presenceId)] = -1;
        m_Backend->RemoveStatic(r.presenceId);
        break;
    case Presence::None:
        break;
    }
    r.presence = Presence::None;
    r.presenceId = -1;
}

void PhysicsWorld::ApplyPresence(std::uint32_t slot)
{
    ColliderRecord& r = m_Colliders[slot];
    RemovePresence(r);
    if (r.body >= 0 || r.trigger)
    {
        return;
    }
    m_LowestSolid = std::fmin(m_LowestSolid, r.bounds.min.y);
    if (r.shape.kind == ShapeKind::Box && r.shape.axisAligned)
    {
        r.presence = Presence::Field;
        r.presenceId = m_Backend->AddFieldBox(r.bounds, r.layer);
        WakeBodiesNear(r.bounds);
        return;
    }
    const Transform& t = r.collider->GetTransform();
    const BodyPart part = MakeBodyPart(r.shape, r.shape.center, t.GetRotation());
    r.presence = Presence::Static;
    r.presenceId = m_Backend->AddStatic(part, r.shape.center, t.GetRotation(), r.layer);
    if (static_cast<std::size_t>(r.presenceId) >= m_StaticOwner.size())
    {
        m_StaticOwner.resize(static_cast<std::size_t>(r.presenceId) + 1, -1);
    }
    m_StaticOwner[static_cast<std::size_t>(r.presenceId)] = static_cast<std::int32_t>(slot);
}

void PhysicsWorld::RebuildBody(std::int32_t body)
{
    BodyRecord& rec = m_Bodies[static_cast<std::size_t>(body)];
    rec.dirty = false;
    if (!rec.live)
    {
        return;
    }
    Rigidbody& rb = *rec.body;
    const Transform& t = rb.GetTransform();
    const Vector3 pos = t.GetPosition();
    const Quaternion rot = t.GetRotation();
    std::vector<BodyPart>& solids = m_SolidParts;
    std::vector<BodyPart>& triggers = m_TriggerParts;
    solids.clear();
    triggers.clear();
    int layer = rb.GetSceneObject().GetLayer();
    for (const std::uint32_t s : m_Movers)
    {
        const ColliderRecord& r = m_Colliders[s];
        if (r.body != body)
        {
            continue;
        }
        (r.trigger ? triggers : solids).push_back(MakeBodyPart(r.shape, pos, rot));
        layer = r.layer;
    }
    BodySettings settings;
    settings.type = rb.GetBodyType();
    settings.mass = rb.GetMass();
    settings.drag = rb.GetDrag();
    settings.useGravity = rb.GetUseGravity();
    settings.freezeRotation = rb.GetFreezeRotation();
    settings.layer = layer;
    settings.passThrough = solids.empty();
    const std::vector<BodyPart>& parts = solids.empty() ? triggers : solids;
    if (rec.backendId < 0)
    {
        rec.backendId = m_Backend->AddBody(parts, settings, pos, rot);
        rec.lastPosition = pos;
        rb.m_VelocitySet = settings.type == BodyType::Dynamic && rb.m_VelocitySet;
    }
    else
    {
        m_Backend->RebuildBody(rec.backendId, parts, settings);
    }
    rec.layer = layer;
    rec.passThrough = settings.passThrough;
    rec.alone = false; // a rebuilt body is back in the world
    rec.parked = false;
    rec.writtenVersion = t.GetVersion();
    m_ParkStale = true;
}

PhysicsWorld::WatchRecord* PhysicsWorld::FindWatch(const Transform& t)
{
    // The slot is checked against the record: a transform that moved in from another scene may
    // still carry the number its old physics world gave it.
    const std::int32_t slot = t.GetWatchSlot();
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_Watches.size() ||
        m_Watches[static_cast<std::size_t>(slot)].transform != &t)
    {
        return nullptr;
    }
    return &m_Watches[static_cast<std::size_t>(slot)];
}

PhysicsWorld::WatchRecord& PhysicsWorld::Watch(Transform& t)
{
    if (WatchRecord* existing = FindWatch(t))
    {
        return *existing;
    }
    const std::int32_t slot = TakeSlot(m_Watches, m_FreeWatches);
    WatchRecord& watch = m_Watches[static_cast<std::size_t>(slot)];
    watch = WatchRecord{};
    watch.transform = &t;
    t.SetWatchSlot(slot);
    return watch;
}

void PhysicsWorld::ReleaseWatchIfEmpty(Transform& t)
{
    WatchRecord* watch = FindWatch(t);
    if (!watch || watch->firstCollider >= 0 || watch->body >= 0)
    {
        return;
    }
    *watch = WatchRecord{};
    m_FreeWatches.push_back(t.GetWatchSlot());
    t.SetWatchSlot(-1);
}

void PhysicsWorld::SyncMovedTransform(Transform& t)
{
    const WatchRecord* watch = FindWatch(t);
    if (!watch)
    {
        return;
    }
    for (std::int32_t s = watch->firstCollider; s >= 0;
         s = m_Colliders[static_cast<std::size_t>(s)].nextOnObject)
    {
        const auto slot = static_cast<std::uint32_t>(s);
        ColliderRecord& r = m_Colliders[slot];
        if (r.version == t.GetVersion())
        {
            continue;
        }
        RefreshShape(slot);
        if (r.body < 0 && !r.trigger)
        {
            MarkSimDirty(slot);
        }
    }
    if (watch->body >= 0)
    {
        BodyRecord& rec = m_Bodies[static_cast<std::size_t>(watch->body)];
        if (rec.backendId >= 0 && rec.writtenVersion != t.GetVersion())
        {
            rec.writtenVersion = t.GetVersion();
            if (rec.body->GetBodyType() == BodyType::Kinematic)
            {
                // Bullet reads a kinematic body's new pose only when it steps, and sweeps meet
                // the pose of the last step: a character moved several times a step hands over
                // its last pose once.
                if (!rec.posePending)
                {
                    rec.posePending = true;
                    m_PendingPoses.push_back(watch->body);
                }
            }
            else
            {
                m_Backend->SetBodyPose(rec.backendId, t.GetPosition(), t.GetRotation());
            }
        }
    }
}

void PhysicsWorld::SyncTransforms()
{
    m_Changed.clear();
    GetScene().TakeChangedTransforms(m_Changed);
    for (Transform* t : m_Changed)
    {
        SyncMovedTransform(*t);
    }
    if (!m_SimDirty.empty())
    {
        for (std::size_t i = 0; i < m_SimDirty.size(); ++i)
        {
            const std::uint32_t slot = m_SimDirty[i];
            ColliderRecord& r = m_Colliders[slot];
            if (r.live && r.simDirty)
            {
                r.simDirty = false;
                ApplyPresence(slot);
            }
        }
        m_SimDirty.clear();
    }
    if (!m_DirtyBodies.empty())
    {
        FlushPendingPoses(); // a rebuilt body starts from its newest pose
        for (std::size_t i = 0; i < m_DirtyBodies.size(); ++i)
        {
            RebuildBody(m_DirtyBodies[i]);
        }
        m_DirtyBodies.clear();
    }
    m_Backend->RebuildDirtyChunks();
}

void PhysicsWorld::FlushPendingPoses()
{
    for (const std::int32_t body : m_PendingPoses)
    {
        BodyRecord& rec = m_Bodies[static_cast<std::size_t>(body)];
        if (rec.live && rec.posePending && rec.backendId >= 0)
        {
            const Transform& t = rec.body->GetTransform();
            m_Backend->SetBodyPose(rec.backendId, t.GetPosition(), t.GetRotation());
        }
        rec.posePending = false;
    }
    m_PendingPoses.clear();
}

// --- the fixed step --------------------------------------------------------------------------

// Colliders changed during the frame (a tile carved or rebuilt, a body added) are brought in
// before it ends, not at the next step: the next frame starts the re-plans such a change causes,
// and the ground's update and a re-plan in one frame would make it twice as long as either.
void PhysicsWorld::OnFrameEnd()
{
    if (!m_SimDirty.empty() || !m_DirtyBodies.empty())
    {
        SyncTransforms();
    }
}

void PhysicsWorld::OnFixedStep(float dt)
{
    SyncTransforms();
    FlushPendingPoses();
    for (BodyRecord& rec : m_Bodies)
    {
        if (!rec.live || rec.backendId < 0 || rec.body->GetBodyType() != BodyType::Dynamic)
        {
            continue;
        }
        Rigidbody& rb = *rec.body;
        if (rb.m_VelocitySet)
        {
            m_Backend->SetVelocities(rec.backendId, rb.m_Velocity, rb.m_AngularVelocity);
            rb.m_VelocitySet = false;
        }
        if (rb.m_PendingDeltaV.LengthSquared() > 0.0f)
        {
            m_Backend->AddDeltaVelocity(rec.backendId, rb.m_PendingDeltaV);
            rb.m_PendingDeltaV = Vector3::Zero();
        }
        if (!rb.m_Sleeping && !m_Backend->IsAwake(rec.backendId))
        {
            m_Backend->Wake(rec.backendId);
        }
    }
    ParkUnmetBodies();
    SortOutFallingBodies();
    m_Backend->Step(dt);
    WriteBackBodies(dt);
    FindTriggerContacts();
}

Bounds PhysicsWorld::BodyBounds(std::int32_t body)
{
    const BodyRecord& rec = m_Bodies[static_cast<std::size_t>(body)];
    const Vector3 at = rec.body->GetTransform().GetPosition();
    Bounds b{at, at};
    if (const WatchRecord* watch = FindWatch(rec.body->GetTransform()))
    {
        for (std::int32_t s = watch->firstCollider; s >= 0; s = m_Colliders[static_cast<std::size_t>(s)].nextOnObject)
        {
            const ColliderRecord& r = m_Colliders[static_cast<std::size_t>(s)];
            if (r.live && r.body == body && !r.trigger)
            {
                b.Encapsulate(r.bounds);
            }
        }
    }
    return b;
}

// Bullet only needs a body where it could meet a moving one: a kinematic or static body whose
// layer meets no simulated body's layer costs it a bounds update and pair search every step for
// nothing, and a dynamic body of triggers alone meets nothing at all (its contacts are the
// trigger grid's). Such bodies stay out of its world: sweeps meet them one by one, and a parked
// body is back as soon as a body it could push exists.
void PhysicsWorld::ParkUnmetBodies()
{
    // Who is parked changes only with the bodies, their parts and types, and the layer matrix.
    if (!m_ParkStale)
    {
        return;
    }
    m_ParkStale = false;
    std::uint32_t simulatedLayers = 0;
    for (const BodyRecord& rec : m_Bodies)
    {
        if (rec.live && rec.backendId >= 0 && !rec.passThrough && rec.body->GetBodyType() == BodyType::Dynamic)
        {
            simulatedLayers |= LayerBit(rec.layer);
        }
    }
    for (BodyRecord& rec : m_Bodies)
    {
        if (!rec.live || rec.backendId < 0)
        {
            continue;
        }
        if (rec.body->GetBodyType() == BodyType::Dynamic)
        {
            if (rec.passThrough && !rec.alone)
            {
                m_Backend->SetBodyInWorld(rec.backendId, false);
                rec.alone = true;
            }
            continue;
        }
        const bool park = (m_LayerMasks[rec.layer & 31] & simulatedLayers) == 0;
        if (park != rec.parked)
        {
            m_Backend->SetBodyInWorld(rec.backendId, !park);
            rec.parked = park;
        }
    }
}

// A resting body wakes when the ground it rests on goes or a box appears where it lies: Bullet
// wakes nobody when a ground chunk is re-merged, and a sleeping body would hang over a new hole.
void PhysicsWorld::WakeBodiesNear(const Bounds& box)
{
    constexpr float kTouch = 0.05f;
    const Vector3 e{kTouch, kTouch, kTouch};
    m_Index.Query(Bounds{box.min - e, box.max + e},
                  [&](const IndexEntry& entry)
                  {
                      // The ground's own boxes around a carve are most of what the cells hold,
                      // and their entries say they have no body without the record being read.
                      if ((entry.tag & kTagField) != 0)
                      {
                          return;
                      }
                      const ColliderRecord& r = m_Colliders[entry.slot];
                      if (r.body < 0)
                      {
                          return;
                      }
                      BodyRecord& rec = m_Bodies[static_cast<std::size_t>(r.body)];
                      if (rec.live && rec.backendId >= 0 && rec.body->GetBodyType() == BodyType::Dynamic)
                      {
                          m_Backend->Wake(rec.backendId);
                          rec.body->m_Sleeping = false;
                      }
                  });
}

// Bodies far below the ground are in free fall for the rest of their life (a broken tile's
// copy falling into the void): stepped on their own they cost Bullet nothing. Below the ground
// they no longer meet each other either, only what stays up among the solids could reach them.
void PhysicsWorld::SortOutFallingBodies()
{
    constexpr float kReach = 0.5f; // clearance below anything that could be met
    if (m_LowestSolid > 1.0e38f || m_Gravity.y >= 0.0f)
    {
        return;
    }
    const float groundLine = m_LowestSolid - kReach;
    // The lowest bottom of the bodies still up among the solids (plain comparisons: std::fmin
    // is a library call on the baseline instruction set). Their bounds serve the second pass.
    if (m_BodyTops.size() < m_Bodies.size())
    {
        m_BodyTops.resize(m_Bodies.size());
    }
    float lowestUp = 3.0e38f;
    for (std::size_t i = 0; i < m_Bodies.size(); ++i)
    {
        const BodyRecord& rec = m_Bodies[i];
        if (!rec.live || rec.backendId < 0 || rec.alone)
        {
            continue;
        }
        const Bounds b = BodyBounds(static_cast<std::int32_t>(i));
        m_BodyTops[i] = b.max.y;
        if (b.max.y >= groundLine && b.min.y < lowestUp)
        {
            lowestUp = b.min.y;
        }
    }
    const float reachable = lowestUp - kReach;
    const float line = reachable < groundLine ? reachable : groundLine;
    for (std::size_t i = 0; i < m_Bodies.size(); ++i)
    {
        BodyRecord& rec = m_Bodies[i];
        if (!rec.live || rec.backendId < 0 || rec.body->GetBodyType() != BodyType::Dynamic ||
            !rec.body->GetUseGravity() || rec.passThrough)
        {
            continue;
        }
        const bool falling = m_Backend->GetLinearVelocity(rec.backendId).y <= 0.0f;
        const bool alone = falling && m_Backend->IsAwake(rec.backendId) &&
                           (rec.alone ? BodyBounds(static_cast<std::int32_t>(i)).max.y : m_BodyTops[i]) < line;
        if (alone != rec.alone)
        {
            m_Backend->SetBodyInWorld(rec.backendId, !alone);
            rec.alone = alone;
        }
    }
}

void PhysicsWorld::WriteBackBodies(float dt)
{
    for (BodyRecord& rec : m_Bodies)
    {
        if (!rec.live || rec.backendId < 0)
        {
            continue;
        }
        Rigidbody& rb = *rec.body;
        Transform& t = rb.GetTransform();
        if (rb.GetBodyType() == BodyType::Dynamic)
        {
            if (rec.alone)
            {
                m_Backend->StepAlone(rec.backendId, dt);
            }
            const bool awake = m_Backend->IsAwake(rec.backendId);
            rb.m_Sleeping = !awake;
            if (!awake)
            {
                rb.m_Velocity = Vector3::Zero();
                rb.m_AngularVelocity = Vector3::Zero();
                continue;
            }
            Vector3 pos;
            Quaternion rot;
            m_Backend->GetBodyPose(rec.backendId, pos, rot);
            t.SetPositionAndRotation(pos, rot);
            rec.writtenVersion = t.GetVersion();
            rb.m_Velocity = m_Backend->GetLinearVelocity(rec.backendId);
            rb.m_AngularVelocity = m_Backend->GetAngularVelocity(rec.backendId);
            rec.lastPosition = pos;
        }
        else
        {
            // Kinematic and static bodies report the motion their transform made over the step.
            const Vector3 pos = t.GetPosition();
            rb.m_Velocity = dt > 0.0f ? (pos - rec.lastPosition) / dt : Vector3::Zero();
            rec.lastPosition = pos;
        }
    }
    for (const std::uint32_t slot : m_Movers)
    {
        ColliderRecord& r = m_Colliders[slot];
        if (r.version != r.collider->GetTransform().GetVersion())
        {
            RefreshShape(slot);
        }
    }
}

} // namespace engine
