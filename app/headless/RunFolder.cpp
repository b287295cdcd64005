/*
 * Wraps a named path as it stands, without creating it, or makes a private folder for an empty
 * name and passes on any failure.
 */
#include "app/headless/RunFolder.h"

engine::Result<RunFolder> RunFolder::Open(const std::string& named)
{
    using R = engine::Result<RunFolder>;
    if (!named.empty())
    {
        return R::Ok(RunFolder(std::filesystem::path(named)));
    }
    engine::Result<engine::PrivateFolder> folder = engine::PrivateFolder::Create();
    if (!folder)
    {
        return R::Fail("cannot make a folder for this run's notes: " + folder.Error());
    }
    return R::Ok(RunFolder(std::move(folder.Value())));
}
