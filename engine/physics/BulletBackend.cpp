#include "engine/physics/BulletBackend.h"

#include "engine/core/FramePool.h"
#include "engine/physics/GroundChunks.h"
#include "engine/physics/SlotList.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cassert>
#include <cmath>
#include <unordered_map>

namespace engine
{

namespace
{

btVector3 ToBt(Vector3 v)
{
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v)
{
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBt(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q)
{
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

// User index of every Bullet object: which engine table it belongs to.
enum ObjectKind : int
{
    kStaticSolid = 2,
    kBodyObject = 3,
};

// Static solids never need pairs among themselves; layers filter the rest. Bullet's own default
// filter only reads the group and mask, which cannot say both at once.
struct LayerPairFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject())
        {
            return false;
        }
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
};

// The closest solid along a sweep, skipping the sweeping body itself (Bullet would report it
// at distance zero), pass-through bodies and, when the caller sweeps the ground itself, the
// ground chunks.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback
{
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore, bool withField,
                  bool fieldOnly)
        : ClosestConvexResultCallback(from, to), m_Ignore(ignore), m_WithField(withField), m_FieldOnly(fieldOnly)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const bool field = o->getUserIndex() == GroundChunks::kUserIndex;
        if (o == m_Ignore || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 ||
            (!m_WithField && field) || (m_FieldOnly && !field))
        {
            return false;
        }
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* m_Ignore;
    bool m_WithField;
    bool m_FieldOnly;
};

std::unique_ptr<btCollisionShape> MakeShape(const BodyPart& part)
{
    switch (part.kind)
    {
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(part.radius);
    case ShapeKind::Capsule:
        return std::make_unique<btCapsuleShape>(part.radius, part.segment);
    case ShapeKind::Box:
    default:
        return std::make_unique<btBoxShape>(ToBt(part.half));
    }
}

// A body slower than Bullet's thresholds (0.8 m/s, 1 rad/s) for this long goes to sleep, half a
// second instead of Bullet's two: a broken tile's copy lives three seconds and, come to rest,
// rocked on in the solver to the end. Bullet reads one process-wide value; it is set once here,
// before main, so that no thread ever writes it while another steps a world.
[[maybe_unused]] const bool g_BulletRestsSooner = []
{
    gDeactivationTime = 0.5f;
    return true;
}();

#if !defined(__SANITIZE_ADDRESS__)
// Bullet allocates small arrays for every new contact pair between compound shapes (a body
// meeting a ground chunk, a flying brick meeting a tile); routed through the frame pool's
// per-thread free lists, a match in steady state reuses them instead of reaching the heap.
// Installed once before main, before any Bullet object exists, since a block must go back to
// the allocator that made it. Sanitized builds leave Bullet on the plain heap, where
// AddressSanitizer watches its blocks.
constexpr std::size_t kBlockHeader = 16; // keeps Bullet's own alignment padding 16-aligned

void* PooledBulletAlloc(std::size_t size)
{
    void* block = FramePool::Allocate(size + kBlockHeader);
    *static_cast<std::size_t*>(block) = size + kBlockHeader;
    return static_cast<char*>(block) + kBlockHeader;
}

void PooledBulletFree(void* p)
{
    if (!p)
    {
        return;
    }
    char* block = static_cast<char*>(p) - kBlockHeader;
    FramePool::Release(block, *reinterpret_cast<std::size_t*>(block));
}

[[maybe_unused]] const bool g_BulletUsesFramePool = []
{
    btAlignedAllocSetCustom(&PooledBulletAlloc, &PooledBulletFree);
    return true;
}();
#endif

} // namespace

struct BulletBackend::State
{
    struct StaticSolid
    {
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> shape;
        int layer = 0;
    };
    struct Body
    {
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btCompoundShape> compound;          // for bodies of more than one part
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        btCollisionShape* shape = nullptr;                  // what Bullet collides: a part, or the compound
        btTransform local = btTransform::getIdentity();     // the shape's frame in the body's (a lone part's pose)
        btTransform localInverse = btTransform::getIdentity();
        std::vector<BodyPart> parts; // what the shapes were built from
        BodySettings settings;
        bool inWorld = false;
        // StepAlone's damping factors for the step length `keepStep` (the world's applyDamping
        // raises both to the step's power every step); a negative length has none yet.
        btScalar keepStep = -1.0f;
        btScalar linearKeep = 1.0f;
        btScalar angularKeep = 1.0f;
    };
    // Bullet's own pools of contact manifolds and pair algorithms: a scene holds a few dozen at
    // most, and a world made with the default 4096 of each writes megabytes on every level load
    // (past the pools Bullet takes blocks from its allocator, the frame pool's free lists here).
    static btDefaultCollisionConstructionInfo PoolSizes()
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // Removed bodies wait here to be handed out again to a body of the same parts: pooled
    // objects come and go with the same colliders, and a reused body costs no allocation.
    static constexpr std::size_t kMaxSpareBodies = 64;

    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerPairFilter filter;
    std::unique_ptr<GroundChunks> ground;
    std::uint32_t masks[32];

    std::vector<std::unique_ptr<StaticSolid>> statics;
    std::vector<int> freeStatics;
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<Body>> spareBodies;

    explicit State(float size)
    {
        for (std::uint32_t& m : masks)
        {
            m = 0xffffffffu;
        }
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        // The bodies simulated here are loose pieces that tumble and come to rest alone, no
        // stacks or chains: four solver passes settle them (warm-started from the last step)
        // as well as Bullet's default ten, for less than half its cost.
        world.getSolverInfo().m_numIterations = 4;
        ground = std::make_unique<GroundChunks>(world, size, masks);
        spareBodies.reserve(kMaxSpareBodies);
    }

    // Parts are worked out from world shapes, so the same collider yields offsets that differ
    // in the last bits from one place to the next: they match within a hair.
    static bool SameParts(const std::vector<BodyPart>& a, const std::vector<BodyPart>& b)
    {
        constexpr float kHair = 1e-5f;
        const auto near = [](Vector3 u, Vector3 v) {
            return std::fabs(u.x - v.x) <= kHair && std::fabs(u.y - v.y) <= kHair &&
                   std::fabs(u.z - v.z) <= kHair;
        };
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [&](const BodyPart& x, const BodyPart& y)
                          {
                              const Quaternion& p = x.localRotation;
                              const Quaternion& q = y.localRotation;
                              return x.kind == y.kind && near(x.half, y.half) &&
                                     std::fabs(x.radius - y.radius) <= kHair &&
                                     std::fabs(x.segment - y.segment) <= kHair &&
                                     near(x.localPosition, y.localPosition) &&
                                     std::fabs(p.x - q.x) <= kHair && std::fabs(p.y - q.y) <= kHair &&
                                     std::fabs(p.z - q.z) <= kHair && std::fabs(p.w - q.w) <= kHair;
                          });
    }

    // A spare body built from exactly `parts`, or null.
    std::unique_ptr<Body> TakeSpare(const std::vector<BodyPart>& parts)
    {
        for (std::size_t i = spareBodies.size(); i-- > 0;)
        {
            if (SameParts(spareBodies[i]->parts, parts))
            {
                std::unique_ptr<Body> b = std::move(spareBodies[i]);
                spareBodies[i] = std::move(spareBodies.back());
                spareBodies.pop_back();
                return b;
            }
        }
        return nullptr;
    }

    ~State()
    {
        ground.reset();
        for (auto& s : statics)
        {
            if (s)
            {
                world.removeCollisionObject(s->object.get());
            }
        }
        for (auto& b : bodies)
        {
            if (b)
            {
                TakeOut(*b);
            }
        }
    }

    void TakeOut(Body& b)
    {
        if (b.inWorld)
        {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
    }

    int Group(int layer) const { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }
    int Mask(int layer) const { return static_cast<int>(masks[layer & 31]); }

    // A body of one part collides that part's own shape, placed at the part: Bullet's pairs
    // with a compound cost a child search and a second algorithm each step, and a lone part
    // turns about its own centre as a body should. Bodies of several parts get a compound.
    void BuildBodyShape(Body& b, const std::vector<BodyPart>& parts)
    {
        b.shapes.clear();
        b.parts = parts;
        b.compound.reset();
        b.local = btTransform::getIdentity();
        b.localInverse = btTransform::getIdentity();
        if (parts.size() == 1)
        {
            b.shapes.push_back(MakeShape(parts[0]));
            b.local = btTransform(ToBt(parts[0].localRotation), ToBt(parts[0].localPosition));
            b.localInverse = b.local.inverse();
            b.shape = b.shapes[0].get();
            return;
        }
        b.compound = std::make_unique<btCompoundShape>(false);
        b.shape = b.compound.get();
        for (const BodyPart& p : parts)
        {
            auto shape = MakeShape(p);
            btTransform local(ToBt(p.localRotation), ToBt(p.localPosition));
            b.compound->addChildShape(local, shape.get());
            b.shapes.push_back(std::move(shape));
        }
        if (parts.empty())
        {
            // A body whose colliders are all gone keeps a point-sized volume so that it can
            // still be simulated (and fall) until it gets a collider again.
            auto shape = std::make_unique<btSphereShape>(0.01f);
            b.compound->addChildShape(btTransform::getIdentity(), shape.get());
            b.shapes.push_back(std::move(shape));
        }
    }

    // Places the body's shape for the engine pose `pose` of its object.
    static void PlaceBody(Body& b, const btTransform& pose)
    {
        const btTransform tr = pose * b.local;
        b.motion->setWorldTransform(tr);
        b.body->setWorldTransform(tr);
        b.body->setInterpolationWorldTransform(tr);
    }

    void ApplySettingsAndAdd(Body& b, int id)
    {
        const BodySettings& s = b.settings;
        const bool dynamic = s.type == BodyType::Dynamic;
        const btScalar mass = dynamic ? s.mass : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic)
        {
            b.shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody& body = *b.body;
        body.setCollisionShape(b.shape);
        body.setMassProps(mass, inertia);
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (s.type == BodyType::Kinematic)
        {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        else if (s.type == BodyType::Static)
        {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        if (s.passThrough)
        {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        body.setCollisionFlags(flags);
        body.setFlags(s.useGravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                   : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
        if (!s.useGravity)
        {
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
        body.setDamping(s.drag, 0.05f);
        b.keepStep = -1.0f;
        body.updateInertiaTensor();
        body.setUserIndex(kBodyObject);
        body.setUserIndex2(id);
        world.addRigidBody(&body, Group(s.layer), Mask(s.layer));
        b.inWorld = true;
        if (s.type == BodyType::Kinematic)
        {
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
        else if (s.type == BodyType::Dynamic)
        {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
    }

    Body& GetBody(int id) const
    {
        assert(id >= 0 && static_cast<std::size_t>(id) < bodies.size() &&
               bodies[static_cast<std::size_t>(id)]);
        return *bodies[static_cast<std::size_t>(id)];
    }
};

BulletBackend::BulletBackend(float chunkSize)
    : m(std::make_unique<State>(chunkSize > 0.0f ? chunkSize : 16.0f))
{
}

BulletBackend::~BulletBackend() = default;

void BulletBackend::SetGravity(Vector3 g)
{
    m->world.setGravity(ToBt(g));
}

void BulletBackend::SetLayerMasks(const std::uint32_t (&masks)[32])
{
    for (int i = 0; i < 32; ++i)
    {
        m->masks[i] = masks[i];
    }
    // Re-add every object so that the broadphase drops or makes pairs under the new masks.
    btCollisionObjectArray& objects = m->world.getCollisionObjectArray();
    std::vector<btCollisionObject*> all(objects.size());
    for (int i = 0; i < objects.size(); ++i)
    {
        all[static_cast<std::size_t>(i)] = objects[i];
    }
    for (btCollisionObject* o : all)
    {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        const int group = proxy->m_collisionFilterGroup;
        int layer = 0;
        while (layer < 31 && (group & (1 << layer)) == 0)
        {
            ++layer;
        }
        if (btRigidBody* rb = btRigidBody::upcast(o))
        {
            m->world.removeRigidBody(rb);
            m->world.addRigidBody(rb, group, m->Mask(layer));
        }
        else
        {
            m->world.removeCollisionObject(o);
            m->world.addCollisionObject(o, group, m->Mask(layer));
        }
    }
}

int BulletBackend::AddFieldBox(const Bounds& box, int layer)
{
    return m->ground->Add(box, layer);
}

void BulletBackend::RemoveFieldBox(int id)
{
    m->ground->Remove(id);
}

const Bounds& BulletBackend::GetFieldBox(int id) const
{
    return m->ground->Get(id);
}

void BulletBackend::RebuildDirtyChunks()
{
    m->ground->RebuildDirty();
}

int BulletBackend::AddStatic(const BodyPart& part, Vector3 position, Quaternion rotation, int layer)
{
    auto solid = std::make_unique<State::StaticSolid>();
    solid->shape = MakeShape(part);
    solid->object = std::make_unique<btCollisionObject>();
    solid->object->setCollisionShape(solid->shape.get());
    solid->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    solid->layer = layer;
    const int id = TakeSlot(m->statics, m->freeStatics);
    solid->object->setUserIndex(kStaticSolid);
    solid->object->setUserIndex2(id);
    solid->object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
    m->world.addCollisionObject(solid->object.get(), m->Group(layer), m->Mask(layer));
    solid->object->forceActivationState(ISLAND_SLEEPING);
    m->statics[static_cast<std::size_t>(id)] = std::move(solid);
    return id;
}

void BulletBackend::RemoveStatic(int id)
{
    auto& solid = m->statics[static_cast<std::size_t>(id)];
    assert(solid);
    m->world.removeCollisionObject(solid->object.get());
    solid.reset();
    m->freeStatics.push_back(id);
}

void BulletBackend::SetStaticPose(int id, Vector3 position, Quaternion rotation)
{
    auto& solid = m->statics[static_cast<std::size_t>(id)];
    solid->object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
    m->world.updateSingleAabb(solid->object.get());
}

int BulletBackend::AddBody(const std::vector<BodyPart>& parts, const BodySettings& settings, Vector3 position,
                           Quaternion rotation)
{
    const btTransform pose(ToBt(rotation), ToBt(position));
    std::unique_ptr<State::Body> b = m->TakeSpare(parts);
    if (b)
    {
        // Back to the state of a new body: at rest where it is put, nothing pushing it.
        State::PlaceBody(*b, pose);
        btRigidBody& body = *b->body;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
    }
    else
    {
        b = std::make_unique<State::Body>();
        m->BuildBodyShape(*b, parts);
        b->motion = std::make_unique<btDefaultMotionState>(pose * b->local);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, b->motion.get(), b->shape);
        b->body = std::make_unique<btRigidBody>(info);
    }
    b->settings = settings;
    const int id = TakeSlot(m->bodies, m->freeBodies);
    m->ApplySettingsAndAdd(*b, id);
    m->bodies[static_cast<std::size_t>(id)] = std::move(b);
    return id;
}

void BulletBackend::RemoveBody(int id)
{
    auto& b = m->bodies[static_cast<std::size_t>(id)];
    assert(b);
    m->TakeOut(*b);
    if (m->spareBodies.size() < State::kMaxSpareBodies)
    {
        m->spareBodies.push_back(std::move(b));
    }
    b.reset();
    m->freeBodies.push_back(id);
}

void BulletBackend::RebuildBody(int id, const std::vector<BodyPart>& parts, const BodySettings& settings)
{
    State::Body& b = m->GetBody(id);
    const btVector3 lin = b.body->getLinearVelocity();
    const btVector3 ang = b.body->getAngularVelocity();
    btTransform current;
    b.motion->getWorldTransform(current); // a kinematic body's newest pose, not yet stepped to
    const btTransform pose = current * b.localInverse;
    m->TakeOut(b);
    b.settings = settings;
    m->BuildBodyShape(b, parts);
    State::PlaceBody(b, pose);
    m->ApplySettingsAndAdd(b, id);
    if (settings.type == BodyType::Dynamic)
    {
        b.body->setLinearVelocity(lin);
        b.body->setAngularVelocity(ang);
    }
    else
    {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void BulletBackend::SetBodyPose(int id, Vector3 position, Quaternion rotation)
{
    State::Body& b = m->GetBody(id);
    const btTransform tr = btTransform(ToBt(rotation), ToBt(position)) * b.local;
    b.motion->setWorldTransform(tr);
    if (b.settings.type != BodyType::Kinematic)
    {
        b.body->setWorldTransform(tr);
        b.body->setInterpolationWorldTransform(tr);
        if (b.inWorld)
        {
            m->world.updateSingleAabb(b.body.get());
        }
        if (b.settings.type == BodyType::Dynamic)
        {
            b.body->activate(true);
        }
    }
}

void BulletBackend::GetBodyPose(int id, Vector3& position, Quaternion& rotation) const
{
    const State::Body& b = m->GetBody(id);
    const btTransform tr = b.body->getWorldTransform() * b.localInverse;
    position = FromBt(tr.getOrigin());
    rotation = FromBt(tr.getRotation());
}

Vector3 BulletBackend::GetLinearVelocity(int id) const
{
    return FromBt(m->GetBody(id).body->getLinearVelocity());
}

Vector3 BulletBackend::GetAngularVelocity(int id) const
{
    return FromBt(m->GetBody(id).body->getAngularVelocity());
}

void BulletBackend::SetVelocities(int id, Vector3 linear, Vector3 angular)
{
    btRigidBody& body = *m->GetBody(id).body;
    body.setLinearVelocity(ToBt(linear));
    body.setAngularVelocity(ToBt(angular));
    body.activate(true);
}

void BulletBackend::AddDeltaVelocity(int id, Vector3 dv)
{
    btRigidBody& body = *m->GetBody(id).body;
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv));
    body.activate(true);
}

bool BulletBackend::IsAwake(int id) const
{
    return m->GetBody(id).body->isActive();
}

void BulletBackend::Wake(int id)
{
    m->GetBody(id).body->activate(true);
}

void BulletBackend::SetBodyInWorld(int id, bool inWorld)
{
    State::Body& b = m->GetBody(id);
    if (inWorld == b.inWorld)
    {
        return;
    }
    if (!inWorld)
    {
        m->TakeOut(b);
        return;
    }
    btRigidBody& body = *b.body;
    const btVector3 lin = body.getLinearVelocity();
    const btVector3 ang = body.getAngularVelocity();
    body.updateInertiaTensor(); // StepAlone leaves it as it was on leaving
    m->world.addRigidBody(&body, m->Group(b.settings.layer), m->Mask(b.settings.layer));
    b.inWorld = true;
    if (b.settings.type != BodyType::Dynamic)
    {
        body.setInterpolationWorldTransform(body.getWorldTransform());
        return;
    }
    body.setLinearVelocity(lin);
    body.setAngularVelocity(ang);
    body.activate(true);
}

void BulletBackend::StepAlone(int id, float dt)
{
    // The calls a world step makes for a body with no contacts, in its order.
    State::Body& b = m->GetBody(id);
    assert(!b.inWorld);
    btRigidBody& body = *b.body;
    if (b.settings.useGravity)
    {
        body.setGravity(m->world.getGravity());
        body.applyGravity();
    }
    body.integrateVelocities(dt);
    // applyDamping's arithmetic, its two powers kept from the last step of the same length.
    if (b.keepStep != dt)
    {
        b.keepStep = dt;
        b.linearKeep = btPow(btScalar(1) - body.getLinearDamping(), dt);
        b.angularKeep = btPow(btScalar(1) - body.getAngularDamping(), dt);
    }
    body.setLinearVelocity(body.getLinearVelocity() * b.linearKeep);
    body.setAngularVelocity(body.getAngularVelocity() * b.angularKeep);
    btTransform next;
    body.predictIntegratedTransform(dt, next);
    // proceedToTransform's moves but for the world inertia tensor: nothing turns the body out
    // here (no torque), and it is brought up to date when the body rejoins the world.
    body.setInterpolationWorldTransform(next);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.setWorldTransform(next);
    body.clearForces();
    b.motion->setWorldTransform(next);
}

void BulletBackend::Step(float dt)
{
    // Most steps of a match have no body moving in the world (a broken tile's copy flies for a
    // moment, then rests or falls out of it): a step then changes no pose, velocity or sleep
    // state, and Bullet would still refresh its broadphase, islands and solver for nothing.
    // Contacts of a body woken later are found in its first step, as they would be anyway.
    const btAlignedObjectArray<btRigidBody*>& moving = m->world.getNonStaticRigidBodies();
    bool anyAwake = false;
    for (int i = 0; i < moving.size() && !anyAwake; ++i)
    {
        anyAwake = moving[i]->isActive();
    }
    if (anyAwake)
    {
        m->world.stepSimulation(dt, 0, dt);
    }
    // A kinematic body takes its new pose at the step, in the world (from its motion state) or
    // out of it, so sweeps between steps meet it where the simulation has it either way.
    for (const auto& b : m->bodies)
    {
        if (b && !b->inWorld && b->settings.type == BodyType::Kinematic)
        {
            btTransform tr;
            b->motion->getWorldTransform(tr);
            b->body->setWorldTransform(tr);
        }
    }
}

namespace
{
// The start and end poses of a capsule swept from segment a→b by `delta` (Bullet's capsules
// stand along their local y axis).
void CapsuleSweepPoses(Vector3 a, Vector3 b, Vector3 delta, btTransform& from, btTransform& to, float& segment)
{
    const Vector3 axis = b - a;
    segment = axis.Length();
    Quaternion rot = Quaternion::Identity();
    if (segment > 1e-6f)
    {
        const Vector3 dir = axis / segment;
        const Vector3 cross = Vector3::Cross(Vector3::Up(), dir);
        const float dot = Vector3::Dot(Vector3::Up(), dir);
        if (cross.LengthSquared() > 1e-12f)
        {
            rot = Quaternion::AngleAxis(std::acos(std::clamp(dot, -1.0f, 1.0f)) * 57.29578f, cross);
        }
        else if (dot < 0.0f)
        {
            rot = Quaternion::AngleAxis(180.0f, Vector3::Right());
        }
    }
    const Vector3 mid = (a + b) * 0.5f;
    from = btTransform(ToBt(rot), ToBt(mid));
    to = btTransform(ToBt(rot), ToBt(mid + delta));
}

BackendHit::Kind HitKind(const btCollisionObject& o)
{
    const int kind = o.getUserIndex();
    return kind == GroundChunks::kUserIndex ? BackendHit::Kind::Field
                                            : (kind == kBodyObject ? BackendHit::Kind::Body : BackendHit::Kind::Static);
}
} // namespace

bool BulletBackend::SweepCapsule(Vector3 a, Vector3 b, float radius, Vector3 delta, LayerMask mask,
                                 int ignoreBody, BackendHit& hit, bool withField, bool fieldOnly) const
{
    btTransform from;
    btTransform to;
    float segment = 0.0f;
    CapsuleSweepPoses(a, b, delta, from, to, segment);
    btCapsuleShape capsule(radius, segment);
    const btCollisionObject* ignore = nullptr;
    if (ignoreBody >= 0)
    {
        ignore = m->GetBody(ignoreBody).body.get();
    }
    SweepCallback cb(from.getOrigin(), to.getOrigin(), ignore, withField, fieldOnly);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(mask);
    m->world.convexSweepTest(&capsule, from, to, cb, 0.0f);
    if (!cb.hasHit())
    {
        return false;
    }
    hit.fraction = static_cast<float>(cb.m_closestHitFraction);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.kind = HitKind(*cb.m_hitCollisionObject);
    hit.id = cb.m_hitCollisionObject->getUserIndex2();
    return true;
}

bool BulletBackend::SweepCapsuleAgainst(BackendHit::Kind kind, int id, Vector3 a, Vector3 b, float radius,
                                        Vector3 delta, BackendHit& hit) const
{
    btCollisionObject* object = nullptr;
    if (kind == BackendHit::Kind::Body)
    {
        object = m->GetBody(id).body.get();
    }
    else if (kind == BackendHit::Kind::Static)
    {
        object = m->statics[static_cast<std::size_t>(id)]->object.get();
    }
    if (!object || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
    {
        return false;
    }
    btTransform from;
    btTransform to;
    float segment = 0.0f;
    CapsuleSweepPoses(a, b, delta, from, to, segment);
    btCapsuleShape capsule(radius, segment);
    btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
    // The same test the world's sweep makes of each object its broadphase passes on.
    btCollisionWorld::objectQuerySingle(&capsule, from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), cb, 0.0f);
    if (!cb.hasHit())
    {
        return false;
    }
    hit.fraction = static_cast<float>(cb.m_closestHitFraction);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.kind = kind;
    hit.id = id;
    return true;
}

int BulletBackend::GetObjectCount() const
{
    return m->world.getNumCollisionObjects();
}

int BulletBackend::GetMergedBoxCount() const
{
    return m->ground->MergedCount();
}

} // namespace engine
