#pragma once

#include "engine/core/Result.h"

#include <array>
#include <filesystem>
#include <string>

namespace app
{

/// Writes the game's icon into an icon theme folder laid out as the freedesktop icon theme
/// rules ask: `<root>/<N>x<N>/apps/<name>.png` for every size and
/// `<root>/scalable/apps/<name>.svg`. Installing `<root>` as share/icons/hicolor makes the
/// desktop entry's `Icon=<name>` resolve at any size.
class IconTheme
{
public:
    static constexpr std::array<int, 9> kSizes{16, 22, 24, 32, 48, 64, 128, 256, 512}; ///< PNG sizes, pixels

    /// Writes every file (each whole, through a temporary file renamed into place); the message
    /// names the file that failed.
    static engine::Status Write(const std::filesystem::path& root, const std::string& name);
    /// The PNG of size `size` under `root`.
    static std::filesystem::path PngPath(const std::filesystem::path& root, const std::string& name, int size);
    /// The SVG under `root`.
    static std::filesystem::path SvgPath(const std::filesystem::path& root, const std::string& name);
};

} // namespace app
