/*
 * Computes grid cells from the settings of one canvas form, without moving a child itself. The
 * caller gets a child's index from SlotOf and hands it to GetCell, which works out the column
 * count, the optional shrink and the alignment offset. Nothing is cached, so a change to the
 * settings or the children shows in the next query.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// The last column needs no gap after it, so one spacing is added to the room before dividing: a
// width of 430 with cells of 100 and gaps of 10 gives 440 / 110 = 4. The result is at least 1,
// which GetCell relies on when it divides by it.
int Columns(const GridSettings& s, Vector2 parentSize)
{
    if (s.columns > 0)
    {
        return s.columns;
    }
    const float step = s.cellSize.x + s.spacing.x;
    const float room = parentSize.x - s.padLeft - s.padRight + s.spacing.x;
    return step > 0.0f ? std::max(1, static_cast<int>(std::floor(room / step))) : 1;
}
} // namespace

void GridLayoutGroup::SetCellSize(Vector2 size)
{
    ForEachForm([size](GridSettings& s) { s.cellSize = size; });
}

void GridLayoutGroup::SetSpacing(Vector2 spacing)
{
    ForEachForm([spacing](GridSettings& s) { s.spacing = spacing; });
}

void GridLayoutGroup::SetPadding(float left, float right, float top)
{
    ForEachForm(
        [=](GridSettings& s)
        {
            s.padLeft = left;
            s.padRight = right;
            s.padTop = top;
        });
}

void GridLayoutGroup::SetColumns(int columns)
{
    ForEachForm([columns](GridSettings& s) { s.columns = columns < 0 ? 0 : columns; });
}

void GridLayoutGroup::SetAlignment(GridAlignment alignment)
{
    ForEachForm([alignment](GridSettings& s) { s.alignment = alignment; });
}

void GridLayoutGroup::SetShrinkToFit(bool shrink)
{
    ForEachForm([shrink](GridSettings& s) { s.shrinkToFit = shrink; });
}

void GridLayoutGroup::SetSettings(UiForm form, const GridSettings& settings)
{
    GridSettings& s = m_Forms[static_cast<int>(form)];
    s = settings;
    s.columns = std::max(s.columns, 0);
}

int GridLayoutGroup::ColumnsFor(Vector2 parentSize, UiForm form) const
{
    return Columns(m_Forms[static_cast<int>(form)], parentSize);
}

void GridLayoutGroup::GetCell(int slot, Vector2 parentSize, UiForm form, Vector2& outMin,
                              Vector2& outSize) const
{
    const GridSettings& s = m_Forms[static_cast<int>(form)];
    const int columns = Columns(s, parentSize);
    const int index = std::max(slot, 0);
    const int row = index / columns;
    const int column = index % columns;
    Vector2 cell = s.cellSize;
    Vector2 gap = s.spacing;
    const float room = parentSize.x - s.padLeft - s.padRight;
    if (s.shrinkToFit)
    {
        const int count = std::max(LaidOutCount(), 1);
        const int usedColumns = std::min(columns, count);
        // Rounds up, so a partly filled last row counts: 5 children in 2 columns make 3 rows.
        const int rows = (count + columns - 1) / columns;
        const float width = static_cast<float>(usedColumns) * (cell.x + gap.x) - gap.x;
        const float height = static_cast<float>(rows) * (cell.y + gap.y) - gap.y;
        const float roomHeight = parentSize.y - s.padTop - s.padBottom;
        const float fit =
            std::min({1.0f, width > 0.0f ? room / width : 1.0f, height > 0.0f ? roomHeight / height : 1.0f});
        // Cells of 100 with gaps of 10 in 2 columns and 3 rows span 210 by 320; in a room of 210
        // by 160 the factor is 0.5. A factor of 0 or less, when padding uses up the parent, leaves
        // the cells at full size.
        if (fit > 0.0f && fit < 1.0f)
        {
            cell = cell * fit;
            gap = gap * fit;
        }
    }
    const float blockWidth = static_cast<float>(columns) * (cell.x + gap.x) - gap.x;
    float left = s.padLeft;
    if (s.alignment == GridAlignment::Center)
    {
        // A block wider than the room gets a negative offset here and spills equally on both
        // sides.
        left += (room - blockWidth) * 0.5f;
    }
    else if (s.alignment == GridAlignment::Right)
    {
        left += room - blockWidth;
    }
    outSize = cell;
    outMin = {left + static_cast<float>(column) * (cell.x + gap.x),
              parentSize.y - s.padTop - static_cast<float>(row) * (cell.y + gap.y) - cell.y};
}

int GridLayoutGroup::SlotOf(const SceneObject& child) const
{
    int slot = 0;
    for (const Transform* t : GetTransform().GetChildren())
    {
        const SceneObject& o = t->GetSceneObject();
        if (!o.IsActiveSelf() || !o.GetComponent<RectTransform>())
        {
            if (&o == &child)
            {
                return -1;
            }
            continue;
        }
        if (&o == &child)
        {
            return slot;
        }
        ++slot;
    }
    return -1;
}

// Must count by the same test as SlotOf, or the shrink would reckon with cells that no child
// takes.
int GridLayoutGroup::LaidOutCount() const
{
    int count = 0;
    for (const Transform* t : GetTransform().GetChildren())
    {
        const SceneObject& o = t->GetSceneObject();
        count += o.IsActiveSelf() && o.GetComponent<RectTransform>() ? 1 : 0;
    }
    return count;
}

} // namespace engine
