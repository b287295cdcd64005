/*
 * Copies the leading steps of a path and renders a path as text for messages, leaving the path
 * itself unchanged.
 */
#include "engine/serial/JsonPath.h"

namespace engine
{

JsonPath JsonPath::Prefix(std::size_t count) const
{
    JsonPath p;
    // A larger count is clamped to the whole path.
    p.m_Segments.assign(m_Segments.begin(),
                        m_Segments.begin() + static_cast<std::ptrdiff_t>(count < Size() ? count : Size()));
    return p;
}

std::string JsonPath::ToString() const
{
    std::string out;
    for (const Segment& s : m_Segments)
    {
        if (s.isIndex)
        {
            out += '[';
            out += std::to_string(s.index);
            out += ']';
        }
        else
        {
            // The first key gets no dot.
            if (!out.empty())
            {
                out += '.';
            }
            out += s.key;
        }
    }
    return out;
}

} // namespace engine
