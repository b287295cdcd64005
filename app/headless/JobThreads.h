#pragma once

#include <cstdint>
#include <functional>

namespace app
{

/// Runs `work(job)` for every job from 0 to `jobs` - 1 at once, job 0 on the calling thread, and
/// returns when all have finished. `jobs` below 1 counts as 1.
void RunOnThreads(std::int32_t jobs, const std::function<void(std::int32_t job)>& work);

} // namespace app
