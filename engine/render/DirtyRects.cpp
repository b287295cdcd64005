/*
 * Keeps a small set of rectangles covering everything added. Add clips the newcomer, absorbs each
 * rectangle near it, and stores the result, or merges it into the cheapest one when the set is
 * full.
 */
#include "engine/render/DirtyRects.h"

#include <algorithm>

namespace engine
{

bool DirtyRects::Near(const Rect& a, const Rect& b)
{
    return a.x0 <= b.x1 + kNear && b.x0 <= a.x1 + kNear && a.y0 <= b.y1 + kNear && b.y0 <= a.y1 + kNear;
}

DirtyRects::Rect DirtyRects::Union(const Rect& a, const Rect& b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void DirtyRects::Add(Rect r, int size)
{
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, size), std::min(r.y1, size)};
    if (r.x0 >= r.x1 || r.y0 >= r.y1)
    {
        return;
    }
    // A merged rectangle may now reach others: fold until none is near it.
    for (std::size_t i = 0; i < m_Count;)
    {
        if (Near(m_Rects[i], r))
        {
            r = Union(r, m_Rects[i]);
            m_Rects[i] = m_Rects[--m_Count];
            // The grown rectangle may now reach ones already passed over, so the scan restarts;
            // each merge removes an entry, so it ends.
            i = 0;
        }
        else
        {
            ++i;
        }
    }
    if (m_Count == kMax)
    {
        // Full: into the one whose union grows least.
        std::size_t best = 0;
        long bestArea = -1;
        for (std::size_t i = 0; i < m_Count; ++i)
        {
            const Rect u = Union(m_Rects[i], r);
            const long area = static_cast<long>(u.x1 - u.x0) * (u.y1 - u.y0);
            if (bestArea < 0 || area < bestArea)
            {
                best = i;
                bestArea = area;
            }
        }
        r = Union(r, m_Rects[best]);
        m_Rects[best] = m_Rects[--m_Count];
        // The larger union may be near others, so it goes through Add again. One slot was just
        // freed, so this second call cannot find the set full.
        Add(r, size);
        return;
    }
    m_Rects[m_Count++] = r;
}

} // namespace engine
