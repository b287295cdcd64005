#pragma once

#include "engine/serial/BasicJsonReader.h"

namespace engine
{

/// Reads plain objects from JSON through their Serialize member (see BasicJsonReader):
///
///     AudioSettings settings;
///     Status s = JsonReader::Read(document, settings, JsonStrictness::Lenient);
///
/// On failure the object may be partly filled; callers that need all-or-nothing read into a
/// copy. Ownership: borrows the document.
class JsonReader final : public BasicJsonReader<JsonReader>
{
public:
    using BasicJsonReader::BasicJsonReader;

    /// Fills `value` from the whole of `document`.
    template <typename T>
    static Status Read(const JsonDocument& document, T& value,
                       JsonStrictness strictness = JsonStrictness::Strict)
    {
        JsonReader reader(document, strictness);
        return reader.ReadRoot(value);
    }
};

} // namespace engine
