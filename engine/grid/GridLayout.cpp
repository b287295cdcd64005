/*
 * Keeps a flat list of cells with visible flags and converts between cell indices and positions.
 * Only the counts shape the list: SetSize rebuilds it and resets the flags, so a mask has to be
 * applied afterwards. Cell size and spacing are read when a position is asked for, so changing
 * them needs no rebuild. GetCellPosition and GetCellAt share the same centred layout and must
 * change together.
 */
#include "engine/grid/GridLayout.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace engine
{

void GridLayout::SetSize(int columns, int rows)
{
    m_Columns = std::max(columns, 1);
    m_Rows = std::max(rows, 1);
    Rebuild();
}

void GridLayout::Rebuild()
{
    m_Cells.clear();
    m_Cells.reserve(static_cast<std::size_t>(GetCellCount()));
    for (int i = 0; i < GetCellCount(); ++i)
    {
        // The column runs fastest: with 3 columns, index 5 is column 2 of row 1.
        m_Cells.push_back(GridCell{i, i % m_Columns, i / m_Columns, true});
    }
}

void GridLayout::SetCellSize(Vector2 size)
{
    // A positive size keeps the step between cells above zero, and GetCellAt divides by that step.
    m_CellSize = {std::max(size.x, 0.001f), std::max(size.y, 0.001f)};
}

void GridLayout::SetSpacing(Vector2 spacing)
{
    m_Spacing = {std::max(spacing.x, 0.0f), std::max(spacing.y, 0.0f)};
}

Status GridLayout::SetVisibilityMask(std::string_view mask)
{
    if (m_Cells.size() != static_cast<std::size_t>(GetCellCount()))
    {
        Rebuild();
    }
    // Flags are gathered aside and copied only once the whole mask has passed, so a bad character
    // or length leaves the visible flags untouched.
    std::vector<bool> flags;
    flags.reserve(m_Cells.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
    {
        const char c = mask[i];
        if (c == '#' || c == '1')
        {
            flags.push_back(true);
        }
        else if (c == '.' || c == '0')
        {
            flags.push_back(false);
        }
        else if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '/')
        {
            // The reported position counts separators too, so it indexes the mask text and not the
            // cells.
            return Status::Fail("grid '" + GetSceneObject().GetName() + "': visibility mask character '" +
                                std::string(1, c) + "' at position " + std::to_string(i) +
                                " is neither visible ('#', '1') nor hidden ('.', '0')");
        }
    }
    if (flags.size() != m_Cells.size())
    {
        return Status::Fail("grid '" + GetSceneObject().GetName() + "': visibility mask has " +
                            std::to_string(flags.size()) + " cells, the grid has " +
                            std::to_string(m_Cells.size()) + " (" + std::to_string(m_Columns) +
                            " columns × " + std::to_string(m_Rows) + " rows)");
    }
    for (std::size_t i = 0; i < flags.size(); ++i)
    {
        m_Cells[i].visible = flags[i];
    }
    return Status::Ok();
}

void GridLayout::SetCellVisible(int index, bool visible)
{
    if (index >= 0 && index < static_cast<int>(m_Cells.size()))
    {
        m_Cells[static_cast<std::size_t>(index)].visible = visible;
    }
}

bool GridLayout::IsCellVisible(int index) const
{
    return index >= 0 && index < static_cast<int>(m_Cells.size()) &&
           m_Cells[static_cast<std::size_t>(index)].visible;
}

int GridLayout::GetVisibleCount() const
{
    return static_cast<int>(
        std::count_if(m_Cells.begin(), m_Cells.end(), [](const GridCell& c) { return c.visible; }));
}

Vector3 GridLayout::GetCellPosition(int index, GridSpace space, float elevation) const
{
    // Where asserts are compiled out, a bad index yields the grid's origin lifted by the
    // elevation.
    assert(index >= 0 && index < GetCellCount() && "cell index outside the grid");
    Vector3 local{0, elevation, 0};
    if (index >= 0 && index < GetCellCount())
    {
        const float stepX = m_CellSize.x + m_Spacing.x;
        const float stepZ = m_CellSize.y + m_Spacing.y;
        // The last column has no gap after it, so one spacing comes off. For 3 columns of size 1
        // and spacing 0.5, the step is 1.5 and the width 4, which puts the centres at -1.5, 0 and
        // 1.5.
        const float width = static_cast<float>(m_Columns) * stepX - m_Spacing.x;
        const float depth = static_cast<float>(m_Rows) * stepZ - m_Spacing.y;
        local.x = static_cast<float>(index % m_Columns) * stepX + m_CellSize.x * 0.5f - width * 0.5f;
        local.z = static_cast<float>(index / m_Columns) * stepZ + m_CellSize.y * 0.5f - depth * 0.5f;
    }
    return space == GridSpace::Local ? local : GetTransform().TransformPoint(local);
}

// Hidden cells are still reported; callers that care must check IsCellVisible.
int GridLayout::GetCellAt(Vector3 world) const
{
    const Vector3 local = GetTransform().InverseTransformPoint(world);
    const float stepX = m_CellSize.x + m_Spacing.x;
    const float stepZ = m_CellSize.y + m_Spacing.y;
    // Moves the origin from the grid's centre to its lowest corner, so that dividing by the step
    // gives the column.
    const float x = local.x + (static_cast<float>(m_Columns) * stepX - m_Spacing.x) * 0.5f;
    const float z = local.z + (static_cast<float>(m_Rows) * stepZ - m_Spacing.y) * 0.5f;
    if (x < 0.0f || z < 0.0f)
    {
        return -1;
    }
    const int column = static_cast<int>(std::floor(x / stepX));
    const int row = static_cast<int>(std::floor(z / stepZ));
    // What remains past the cell's start must fit within its size. With size 1, spacing 0.5 and 3
    // columns, local x 0.75 becomes 2.75: column 1 with 1.25 left over, which is in the gap.
    const bool inCell = x - static_cast<float>(column) * stepX <= m_CellSize.x &&
                        z - static_cast<float>(row) * stepZ <= m_CellSize.y;
    if (column >= m_Columns || row >= m_Rows || !inCell)
    {
        return -1; // beyond the grid, or in a gap between cells
    }
    return row * m_Columns + column;
}

GridLayout* GridLayout::FindIn(const Scene& scene)
{
    return scene.FindComponent<GridLayout>();
}

} // namespace engine
