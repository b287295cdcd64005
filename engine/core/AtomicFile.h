#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{

/// Writes a whole file so that a reader (or the next run) sees either the old file or the
/// complete new one, never a part: the bytes go to a fresh temporary file in the same folder,
/// which is flushed to the disk (fsync) and renamed over the target, and the folder is flushed
/// too so that the rename itself survives a power cut. On any failure the temporary file is
/// removed and the old file is left as it was. A target that is a symlink is replaced by the
/// file (the link's target is never written through).
class AtomicFile
{
public:
    /// Puts `bytes` in `file`; `what` names the kind of file in messages ("report",
    /// "screenshot"). The message names the path and the reason (a full disk reads as such).
    static Status Write(const std::filesystem::path& file, std::string_view bytes,
                        const std::string& what = "file");
};

} // namespace engine
