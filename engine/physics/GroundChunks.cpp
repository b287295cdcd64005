#include "engine/physics/GroundChunks.h"

#include "engine/physics/BoxMerger.h"
#include "engine/physics/SlotList.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cassert>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine
{

namespace
{
btVector3 ToBt(Vector3 v)
{
    return {v.x, v.y, v.z};
}

// The chunk column or row of a coordinate. A box flung toward the end of the float range (or a
// NaN from a broken computation) must not overflow the conversion: such far chunks share the
// outermost one, which the 29 bits of a chunk key still tell apart.
std::int32_t ChunkCoordinate(float v, float chunkSize)
{
    constexpr std::int32_t kFarChunk = 1 << 27;
    constexpr float kFar = static_cast<float>(kFarChunk);
    const float chunk = std::floor(v / chunkSize);
    if (!(chunk > -kFar))
    {
        return std::isnan(chunk) ? 0 : -kFarChunk;
    }
    return chunk < kFar ? static_cast<std::int32_t>(chunk) : kFarChunk;
}
} // namespace

struct GroundChunks::State
{
    struct FieldBox
    {
        Bounds bounds;
        std::uint64_t chunk = 0;
        bool alive = false;
    };
    struct Chunk
    {
        std::vector<int> boxes;
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btBoxShape>> shapes;
        Vector3 origin;
        int layer = 0;
        bool dirty = false;
        bool inWorld = false; // an emptied chunk keeps its object and shapes out of the world
        int mergedCount = 0;
    };

    State(btCollisionWorld& w, float size, const std::uint32_t (&m)[32]) : world(w), masks(m), chunkSize(size)
    {
    }

    ~State()
    {
        for (auto& [key, chunk] : chunks)
        {
            if (chunk.inWorld)
            {
                world.removeCollisionObject(chunk.object.get());
            }
        }
    }

    int Group(int layer) const { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }
    int Mask(int layer) const { return static_cast<int>(masks[layer & 31]); }

    std::uint64_t ChunkKey(const Bounds& b, int layer, Vector3& origin) const
    {
        const Vector3 c = b.Center();
        const std::int32_t cx = ChunkCoordinate(c.x, chunkSize);
        const std::int32_t cz = ChunkCoordinate(c.z, chunkSize);
        origin = {static_cast<float>(cx) * chunkSize, 0.0f, static_cast<float>(cz) * chunkSize};
        return (static_cast<std::uint64_t>(layer & 31) << 58) |
               (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx) & 0x1fffffffu) << 29) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(cz) & 0x1fffffffu);
    }

    void MarkDirty(std::uint64_t key, Chunk& chunk)
    {
        if (!chunk.dirty)
        {
            chunk.dirty = true;
            dirtyChunks.push_back(key);
        }
    }

    void Rebuild(Chunk& chunk)
    {
        chunk.dirty = false;
        scratch.clear();
        for (const int id : chunk.boxes)
        {
            scratch.push_back(fieldBoxes[static_cast<std::size_t>(id)].bounds);
        }
        if (scratch.empty())
        {
            // Kept for when the chunk fills again (holes get rebuilt), so that it costs no
            // allocation then.
            if (chunk.inWorld)
            {
                world.removeCollisionObject(chunk.object.get());
                chunk.inWorld = false;
            }
            chunk.mergedCount = 0;
            return;
        }
        box_merger::Merge(scratch, merged, true);
        // The compound and its Bullet object stay; only the children change, so the broadphase
        // keeps its proxy and a re-merge costs a few microseconds. Box shapes are reused too:
        // a chunk needs at most as many as it ever had merged boxes.
        if (!chunk.compound)
        {
            // Made when the chunk is first laid, with all its boxes: merging never yields more
            // boxes than there are, so shapes for each and a child list that long, made now,
            // serve every later re-merge without an allocation.
            chunk.compound = std::make_unique<btCompoundShape>(false);
            btTransform identity;
            identity.setIdentity();
            while (chunk.shapes.size() < chunk.boxes.size())
            {
                chunk.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            }
            for (const auto& shape : chunk.shapes)
            {
                chunk.compound->addChildShape(identity, shape.get());
            }
        }
        for (int i = chunk.compound->getNumChildShapes() - 1; i >= 0; --i)
        {
            chunk.compound->removeChildShapeByIndex(i);
        }
        for (std::size_t i = 0; i < merged.size(); ++i)
        {
            const Bounds& b = merged[i];
            if (i < chunk.shapes.size())
            {
                *chunk.shapes[i] = btBoxShape(ToBt(b.Extents())); // exactly what a new one would be
            }
            else
            {
                chunk.shapes.push_back(std::make_unique<btBoxShape>(ToBt(b.Extents())));
            }
            // Sharp edges, as the tiles are: Bullet's default margin rounds a box's edges by
            // 4 cm, which would make its sweeps differ from the engine's exact ground sweep at
            // every hole's rim.
            chunk.shapes[i]->setMargin(0.0f);
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBt(b.Center() - chunk.origin));
            chunk.compound->addChildShape(local, chunk.shapes[i].get());
        }
        chunk.compound->recalculateLocalAabb(); // removals never shrink the bounds by themselves
        chunk.mergedCount = static_cast<int>(merged.size());
        if (!chunk.object)
        {
            chunk.object = std::make_unique<btCollisionObject>();
            chunk.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            chunk.object->setUserIndex(kUserIndex);
            btTransform tr;
            tr.setIdentity();
            tr.setOrigin(ToBt(chunk.origin));
            chunk.object->setWorldTransform(tr);
        }
        if (!chunk.inWorld)
        {
            chunk.object->setCollisionShape(chunk.compound.get());
            world.addCollisionObject(chunk.object.get(), Group(chunk.layer), Mask(chunk.layer));
            chunk.inWorld = true;
            // Resting statics skip the per-step bounds refresh.
            chunk.object->forceActivationState(ISLAND_SLEEPING);
            return;
        }
        chunk.object->setCollisionShape(chunk.compound.get());
        world.updateSingleAabb(chunk.object.get());
        // Contacts cached against the old children must not outlive them.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            chunk.object->getBroadphaseHandle(), world.getDispatcher());
    }

    btCollisionWorld& world;
    const std::uint32_t (&masks)[32];
    float chunkSize;
    std::vector<FieldBox> fieldBoxes;
    std::vector<int> freeFieldBoxes;
    std::unordered_map<std::uint64_t, Chunk> chunks;
    std::vector<std::uint64_t> dirtyChunks;
    std::vector<Bounds> scratch;
    std::vector<Bounds> merged;
};

GroundChunks::GroundChunks(btCollisionWorld& world, float chunkSize, const std::uint32_t (&masks)[32])
    : m(std::make_unique<State>(world, chunkSize, masks))
{
}

GroundChunks::~GroundChunks() = default;

int GroundChunks::Add(const Bounds& box, int layer)
{
    const int id = TakeSlot(m->fieldBoxes, m->freeFieldBoxes);
    State::FieldBox& fb = m->fieldBoxes[static_cast<std::size_t>(id)];
    Vector3 origin;
    fb.bounds = box;
    fb.chunk = m->ChunkKey(box, layer, origin);
    fb.alive = true;
    State::Chunk& chunk = m->chunks[fb.chunk];
    chunk.origin = origin;
    chunk.layer = layer;
    // Kept in the merge's row order, so a re-merge needs no full sort.
    const auto at = std::lower_bound(
        chunk.boxes.begin(), chunk.boxes.end(), box,
        [this](int other, const Bounds& b)
        { return box_merger::RowOrder(m->fieldBoxes[static_cast<std::size_t>(other)].bounds, b); });
    chunk.boxes.insert(at, id);
    m->MarkDirty(fb.chunk, chunk);
    return id;
}

void GroundChunks::Remove(int id)
{
    State::FieldBox& fb = m->fieldBoxes[static_cast<std::size_t>(id)];
    assert(fb.alive);
    State::Chunk& chunk = m->chunks[fb.chunk];
    chunk.boxes.erase(std::find(chunk.boxes.begin(), chunk.boxes.end(), id));
    m->MarkDirty(fb.chunk, chunk);
    fb.alive = false;
    m->freeFieldBoxes.push_back(id);
}

const Bounds& GroundChunks::Get(int id) const
{
    return m->fieldBoxes[static_cast<std::size_t>(id)].bounds;
}

void GroundChunks::RebuildDirty()
{
    for (const std::uint64_t key : m->dirtyChunks)
    {
        auto it = m->chunks.find(key);
        if (it != m->chunks.end() && it->second.dirty)
        {
            m->Rebuild(it->second);
        }
    }
    m->dirtyChunks.clear();
}

int GroundChunks::MergedCount() const
{
    int n = 0;
    for (const auto& [key, chunk] : m->chunks)
    {
        n += chunk.mergedCount;
    }
    return n;
}

} // namespace engine
