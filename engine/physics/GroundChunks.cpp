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

// A chunk's compound takes its bounds from the root of its bounds tree, which every edit of a
// child keeps to the union of the children's bounds: Bullet's own recalculation reads every
// child and its shape, a dozen cache misses in the frame of a carve.
class ChunkCompound final : public btCompoundShape
{
public:
    explicit ChunkCompound(int children) : btCompoundShape(true, children) {}

    void recalculateLocalAabb() override
    {
        const btDbvt* tree = getDynamicAabbTree();
        if (tree == nullptr || tree->m_root == nullptr)
        {
            btCompoundShape::recalculateLocalAabb();
            return;
        }
        m_localAabbMin = tree->m_root->volume.Mins();
        m_localAabbMax = tree->m_root->volume.Maxs();
    }
};
} // namespace

struct GroundChunks::State
{
    struct Chunk;
    struct FieldBox
    {
        Bounds bounds;
        Chunk* chunk = nullptr; // the map's nodes stay where they are, and chunks are never erased
        bool alive = false;
    };
    struct Chunk
    {
        std::vector<int> boxes;
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<ChunkCompound> compound;
        std::vector<std::unique_ptr<btBoxShape>> shapes; // shapes[i] is child i of the compound
        std::vector<Bounds> merged;                      // the compound's children, in order
        std::vector<Bounds> next;                        // merged with this step's edits (dirty, not full)
        Vector3 origin;
        int layer = 0;
        bool dirty = false;
        bool full = true;     // re-merge every box, edits of `merged` cannot follow the change
        bool exact = false;   // the boxes are apart, so Carve and Fill may edit `merged`
        bool inWorld = false; // an emptied chunk keeps its object and shapes out of the world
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

    void MarkDirty(Chunk& chunk)
    {
        if (!chunk.dirty)
        {
            chunk.dirty = true;
            dirtyChunks.push_back(&chunk);
        }
    }

    // A tile carved or restored edits the chunk's merged boxes around it (a few boxes, the
    // rest untouched) instead of re-merging all of them: a carve comes in the middle of play
    // and its frame must stay short. Edits go to a copy of what the compound holds, so that
    // the compound can be brought to it child by child. An edit that cannot follow the change
    // (boxes that overlap, a box across two merged ones, no room left) re-merges the chunk.
    template <typename Edit>
    void EditOrRemerge(Chunk& chunk, Edit edit)
    {
        if (!chunk.full)
        {
            if (!chunk.dirty)
            {
                chunk.next = chunk.merged;
            }
            constexpr std::size_t kEditRoom = 4; // a carve adds at most three boxes, a fill one
            chunk.full =
                !(chunk.exact && chunk.next.size() + kEditRoom <= chunk.next.capacity() && edit(chunk.next));
        }
        MarkDirty(chunk);
    }

    void Remerge(Chunk& chunk)
    {
        scratch.clear();
        for (const int id : chunk.boxes)
        {
            scratch.push_back(fieldBoxes[static_cast<std::size_t>(id)].bounds);
        }
        box_merger::Merge(scratch, chunk.next, true);
        chunk.exact = box_merger::Disjoint(scratch, chunk.next);
        chunk.full = false;
    }

    void Rebuild(Chunk& chunk)
    {
        chunk.dirty = false;
        // Edits never leave more merged boxes than boxes for long: past that, a re-merge keeps
        // the compound as small as the boxes allow.
        if (chunk.full || chunk.next.size() > chunk.boxes.size())
        {
            Remerge(chunk);
        }
        if (chunk.next.empty() && !chunk.compound)
        {
            return; // emptied before it was ever laid
        }
        if (!chunk.compound)
        {
            MakeCompound(chunk);
        }
        UpdateChildren(chunk);
        chunk.merged.swap(chunk.next);
        if (chunk.merged.empty())
        {
            // Kept for when the chunk fills again (holes get rebuilt), so that it costs no
            // allocation then.
            if (chunk.inWorld)
            {
                world.removeCollisionObject(chunk.object.get());
                chunk.inWorld = false;
            }
            return;
        }
        PlaceInWorld(chunk);
    }

    // Made when the chunk is first laid, with all its boxes: merging never yields more boxes
    // than there are, so shapes for each and a child list that long, made now, serve every later
    // re-merge and edit without an allocation.
    // The compound keeps a bounds tree of its boxes: a body resting among a chunk's boxes is
    // then tested against the few under it each step, not against every box of the chunk.
    static void MakeCompound(Chunk& chunk)
    {
        chunk.compound = std::make_unique<ChunkCompound>(static_cast<int>(chunk.boxes.size()));
        while (chunk.shapes.size() < chunk.boxes.size())
        {
            chunk.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        }
        const std::size_t room = chunk.shapes.size() * 2 + 8;
        chunk.merged.reserve(room);
        chunk.next.reserve(room);
    }

    // Brings the compound's children from `merged` to `next`, touching only the children that
    // differ; the compound and its Bullet object stay, so the broadphase keeps its proxy.
    static void UpdateChildren(Chunk& chunk)
    {
        const std::size_t had = chunk.merged.size();
        const std::size_t want = chunk.next.size();
        while (chunk.shapes.size() < want)
        {
            chunk.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        }
        for (std::size_t i = 0; i < want; ++i)
        {
            const Bounds& b = chunk.next[i];
            if (i < had && b == chunk.merged[i])
            {
                continue;
            }
            *chunk.shapes[i] = btBoxShape(ToBt(b.Extents())); // exactly what a new one would be
            // Sharp edges, as the tiles are: Bullet's default margin rounds a box's edges by
            // 4 cm, which would make its sweeps differ from the engine's exact ground sweep at
            // every hole's rim.
            chunk.shapes[i]->setMargin(0.0f);
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBt(b.Center() - chunk.origin));
            if (i < had)
            {
                chunk.compound->updateChildTransform(static_cast<int>(i), local, false);
            }
            else
            {
                chunk.compound->addChildShape(local, chunk.shapes[i].get());
            }
        }
        for (std::size_t i = had; i > want; --i)
        {
            chunk.compound->removeChildShapeByIndex(static_cast<int>(i - 1));
        }
        chunk.compound->recalculateLocalAabb(); // removals never shrink the bounds by themselves
    }

    void PlaceInWorld(Chunk& chunk)
    {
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
        // Bounds kept a little too large cost nothing but a pair that finds no child; a
        // broadphase update moves the chunk out of the tree of resting objects and back over
        // the next steps, so a hole (which never grows the chunk) leaves the bounds as they are.
        btVector3 lo;
        btVector3 hi;
        chunk.compound->getAabb(chunk.object->getWorldTransform(), lo, hi);
        const btBroadphaseProxy* proxy = chunk.object->getBroadphaseHandle();
        if (!(lo.x() >= proxy->m_aabbMin.x() && lo.y() >= proxy->m_aabbMin.y() &&
              lo.z() >= proxy->m_aabbMin.z() && hi.x() <= proxy->m_aabbMax.x() &&
              hi.y() <= proxy->m_aabbMax.y() && hi.z() <= proxy->m_aabbMax.z()))
        {
            world.updateSingleAabb(chunk.object.get());
        }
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
    std::vector<Chunk*> dirtyChunks;
    std::vector<Bounds> scratch;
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
    State::Chunk& chunk = m->chunks[m->ChunkKey(box, layer, origin)];
    fb.chunk = &chunk;
    fb.alive = true;
    chunk.origin = origin;
    chunk.layer = layer;
    // Kept in the merge's row order, so a re-merge needs no full sort.
    const auto at = std::lower_bound(
        chunk.boxes.begin(), chunk.boxes.end(), box,
        [this](int other, const Bounds& b)
        { return box_merger::RowOrder(m->fieldBoxes[static_cast<std::size_t>(other)].bounds, b); });
    chunk.boxes.insert(at, id);
    m->EditOrRemerge(chunk, [&box](std::vector<Bounds>& merged) { return box_merger::Fill(merged, box); });
    return id;
}

void GroundChunks::Remove(int id)
{
    State::FieldBox& fb = m->fieldBoxes[static_cast<std::size_t>(id)];
    assert(fb.alive);
    State::Chunk& chunk = *fb.chunk;
    chunk.boxes.erase(std::find(chunk.boxes.begin(), chunk.boxes.end(), id));
    m->EditOrRemerge(chunk,
                     [&fb](std::vector<Bounds>& merged) { return box_merger::Carve(merged, fb.bounds); });
    fb.alive = false;
    m->freeFieldBoxes.push_back(id);
}

const Bounds& GroundChunks::Get(int id) const
{
    return m->fieldBoxes[static_cast<std::size_t>(id)].bounds;
}

void GroundChunks::RebuildDirty()
{
    for (State::Chunk* chunk : m->dirtyChunks)
    {
        if (chunk->dirty)
        {
            m->Rebuild(*chunk);
        }
    }
    m->dirtyChunks.clear();
}

int GroundChunks::MergedCount() const
{
    int n = 0;
    for (const auto& [key, chunk] : m->chunks)
    {
        n += static_cast<int>(chunk.merged.size());
    }
    return n;
}

} // namespace engine
