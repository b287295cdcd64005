/*
 * Draws one set of shapes at each PNG size and once more as SVG, under a single root. Write goes
 * through kSizes and returns the first failure as it came, so files finished before it stay on
 * disk. Both file writers call Prepare first, because the target folder has to exist.
 */
#include "app/icon/IconTheme.h"

#include "app/icon/IconArt.h"
#include "app/icon/IconRaster.h"
#include "app/icon/IconSvg.h"
#include "engine/core/AtomicFile.h"

#include <system_error>

namespace app
{

namespace fs = std::filesystem;

namespace
{

engine::Status Prepare(const fs::path& file)
{
    std::error_code ec;
    // A folder that is already there is no error, so a second run over the same root passes.
    fs::create_directories(file.parent_path(), ec);
    if (ec)
    {
        return engine::Status::Fail(file.parent_path().string() + ": cannot create the folder: " + ec.message());
    }
    return engine::Status::Ok();
}

engine::Status WritePng(const fs::path& file, int size)
{
    if (engine::Status ready = Prepare(file); !ready)
    {
        return ready;
    }
    // Each size is rendered from the shapes afresh, not scaled from a larger image.
    return IconRaster::Render(IconArt::Shapes(), IconArt::kGrid, size).WritePng(file.string());
}

engine::Status WriteSvg(const fs::path& file)
{
    if (engine::Status ready = Prepare(file); !ready)
    {
        return ready;
    }
    return engine::AtomicFile::Write(file, IconSvg::Write(IconArt::Shapes(), IconArt::kGrid), "icon");
}

} // namespace

fs::path IconTheme::PngPath(const fs::path& root, const std::string& name, int size)
{
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    return root / dim / "apps" / (name + ".png");
}

fs::path IconTheme::SvgPath(const fs::path& root, const std::string& name)
{
    return root / "scalable" / "apps" / (name + ".svg");
}

engine::Status IconTheme::Write(const fs::path& root, const std::string& name)
{
    for (const int size : kSizes)
    {
        if (engine::Status s = WritePng(PngPath(root, name, size), size); !s)
        {
            return s;
        }
    }
    return WriteSvg(SvgPath(root, name));
}

} // namespace app
