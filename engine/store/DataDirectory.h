#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine
{

/// Finds and prepares the directory that holds the game's saves. In order: an explicit path
/// (the command line's --data-dir), `$XDG_DATA_HOME/groundbreak` when that variable holds an
/// absolute path (relative ones are ignored, as the XDG rules ask), `$HOME/.local/share/groundbreak`,
/// and the account's home directory from the password database when HOME is unset.
class DataDirectory
{
public:
    /// The environment the lookup reads (tests pass their own).
    struct Environment
    {
        std::optional<std::string> xdgDataHome; ///< XDG_DATA_HOME, when set
        std::optional<std::string> home;        ///< HOME, when set
        std::optional<std::string> xdgCacheHome; ///< XDG_CACHE_HOME, when set
        /// The process environment (and the password database for a missing HOME).
        static Environment FromProcess();
    };

    /// The save directory: `explicitPath` when given, else the XDG location for `env`.
    static Result<std::filesystem::path> Resolve(const std::optional<std::filesystem::path>& explicitPath,
                                                 const Environment& env = Environment::FromProcess());
    /// The cache directory for files the game can do without (notes, nothing it reads back):
    /// `$XDG_CACHE_HOME/groundbreak` when that is an absolute path, else `$HOME/.cache/groundbreak`.
    static Result<std::filesystem::path> ResolveCache(const Environment& env = Environment::FromProcess());
    /// Creates `directory` (and its parents) when missing and checks that it is a directory this
    /// process can write; the message names the directory and the reason.
    static Status Prepare(const std::filesystem::path& directory);

    static constexpr const char* kAppFolder = "groundbreak"; ///< folder under the XDG data and cache homes
};

} // namespace engine
