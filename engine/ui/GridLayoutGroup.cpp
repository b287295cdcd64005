#include "engine/ui/GridLayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void GridLayoutGroup::SetPadding(float left, float right, float top)
{
    m_PadLeft = left;
    m_PadRight = right;
    m_PadTop = top;
}

int GridLayoutGroup::ColumnsFor(Vector2 parentSize) const
{
    if (m_Columns > 0)
    {
        return m_Columns;
    }
    const float step = m_CellSize.x + m_Spacing.x;
    const float room = parentSize.x - m_PadLeft - m_PadRight + m_Spacing.x;
    return step > 0.0f ? std::max(1, static_cast<int>(std::floor(room / step))) : 1;
}

void GridLayoutGroup::GetCell(int slot, Vector2 parentSize, Vector2& outMin, Vector2& outSize) const
{
    const int columns = ColumnsFor(parentSize);
    const int index = std::max(slot, 0);
    const int row = index / columns;
    const int column = index % columns;
    const float blockWidth = static_cast<float>(columns) * (m_CellSize.x + m_Spacing.x) - m_Spacing.x;
    const float room = parentSize.x - m_PadLeft - m_PadRight;
    float left = m_PadLeft;
    if (m_Alignment == GridAlignment::Center)
    {
        left += (room - blockWidth) * 0.5f;
    }
    else if (m_Alignment == GridAlignment::Right)
    {
        left += room - blockWidth;
    }
    outSize = m_CellSize;
    outMin = {left + static_cast<float>(column) * (m_CellSize.x + m_Spacing.x),
              parentSize.y - m_PadTop - static_cast<float>(row) * (m_CellSize.y + m_Spacing.y) -
                  m_CellSize.y};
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

} // namespace engine
