#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <optional>

namespace engine
{

/// Finds the directory of authored content (data assets, levels). In order: an explicit path
/// (a command-line option), the environment variable GB_CONTENT_DIR (the tests set it), then
/// the nearest `content/` (or installed `share/groundbreak/content/`) in the executable's
/// directory or one of its parents, which finds the repository's from any build tree.
class ContentDirectory
{
public:
    /// The content directory, or a failure saying where it looked.
    static Result<std::filesystem::path>
    Resolve(const std::optional<std::filesystem::path>& explicitPath = {});

    static constexpr const char* kEnvironmentVariable = "GB_CONTENT_DIR"; ///< overrides the search
};

} // namespace engine
