#pragma once

#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// Which lattice cells hold a tile this frame, so that a tile's wall pressed against a
/// neighbour can be left out. Positions are snapped to a sixteenth of the tile's footprint, so
/// tiles laid edge to edge match exactly while tiles with gaps between them, of another size or
/// at another height never do. Ownership: a value; its table is kept between frames.
class TileNeighbourIndex
{
public:
    /// Empties the index and sizes its table for `count` tiles (no allocation once grown).
    void Reset(std::size_t count);
    /// Records a tile of square `footprint` whose top centre is at `position`.
    void Insert(Vector3 position, float footprint);
    /// True when a tile of the same footprint and height lies one footprint away along
    /// (`dx`, `dz`), each -1, 0 or 1.
    bool HasNeighbour(Vector3 position, float footprint, int dx, int dz) const;

private:
    struct Key
    {
        std::int32_t x = 0, y = 0, z = 0, size = 0;
        bool operator==(const Key&) const = default;
    };
    struct Slot
    {
        Key key;
        bool used = false;
    };

    static Key MakeKey(Vector3 position, float footprint);
    static std::size_t Hash(const Key& k);
    bool Contains(const Key& k) const;

    std::vector<Slot> m_Slots;
    std::size_t m_Mask = 0;
};

} // namespace engine
