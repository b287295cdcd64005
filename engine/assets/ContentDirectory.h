#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <optional>

namespace engine
{

/// Finds the directory of authored content (data assets, levels). In order: an explicit path
/// (a command-line option), the environment variable GB_CONTENT_DIR (the tests set it), then
/// the places relative to the running executable (see `BesideExecutable`).
class ContentDirectory
{
public:
    /// The content directory, or a failure saying where it looked.
    static Result<std::filesystem::path>
    Resolve(const std::optional<std::filesystem::path>& explicitPath = {});

    /// The content for the executable at `executable`: the installed layout's
    /// `<bin>/../share/groundbreak/content` first, then the nearest `content/` in the executable's
    /// folder or one of its parents (a build tree inside the repository); a failure names both.
    static Result<std::filesystem::path> BesideExecutable(const std::filesystem::path& executable);

    /// Where an installed game keeps its content, relative to the executable's folder.
    static std::filesystem::path InstalledLocation();

    static constexpr const char* kEnvironmentVariable = "GB_CONTENT_DIR"; ///< overrides the search
};

} // namespace engine
