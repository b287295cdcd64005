#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine
{

/// Reads a whole file that the game did not write itself (a level, an asset, a script, a
/// replay) without trusting it: only a regular file is read (a FIFO, a device or a directory,
/// reached directly or through a symlink, is refused before a single byte is read, so nothing
/// blocks), and its size is checked against a cap before reading, so /dev/zero or a runaway
/// file cannot fill the memory. Every message starts with the path.
class RegularFile
{
public:
    static constexpr std::size_t kMiB = 1024 * 1024; ///< one mebibyte, for caps

    /// The bytes of `file`, at most `maxBytes` of them; `what` names the kind of file in
    /// messages ("level file", "replay").
    static Result<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes,
                                    const std::string& what = "file");
    /// A size for messages: "4 MiB", "1.5 KiB", "12 bytes".
    static std::string DescribeSize(std::size_t bytes);
};

} // namespace engine
