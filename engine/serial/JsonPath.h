#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// The way from a document's root to one value: member names and list indices. Messages
/// print it as `AIDifficulties[1].AISmartness`.
class JsonPath
{
public:
    /// One step: a member name, or an index when `isIndex`.
    struct Segment
    {
        std::string key;       ///< member name (unused for an index)
        std::size_t index = 0; ///< list index (when isIndex)
        bool isIndex = false;  ///< true for a list element
    };

    /// Appends a member step.
    void PushKey(std::string_view key) { m_Segments.push_back(Segment{std::string(key), 0, false}); }
    /// Appends a list-element step.
    void PushIndex(std::size_t index) { m_Segments.push_back(Segment{{}, index, true}); }
    /// Removes the last step.
    void Pop() { m_Segments.pop_back(); }
    /// True for the root.
    bool Empty() const { return m_Segments.empty(); }
    /// Number of steps.
    std::size_t Size() const { return m_Segments.size(); }
    /// The steps, root first.
    const std::vector<Segment>& Segments() const { return m_Segments; }
    /// The first `count` steps.
    JsonPath Prefix(std::size_t count) const;
    /// Readable form (`a.b[2].c`); empty for the root.
    std::string ToString() const;

private:
    std::vector<Segment> m_Segments;
};

} // namespace engine
