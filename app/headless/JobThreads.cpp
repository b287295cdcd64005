#include "app/headless/JobThreads.h"

#include <thread>
#include <vector>

namespace app
{

// The calling thread takes a share of the work instead of waiting idle, so one job starts no
// thread at all and a batch on one core runs exactly as a single run would.
void RunOnThreads(std::int32_t jobs, const std::function<void(std::int32_t job)>& work)
{
    std::vector<std::thread> threads;
    for (std::int32_t job = 1; job < jobs; ++job)
    {
        threads.emplace_back(work, job);
    }
    work(0);
    for (std::thread& t : threads)
    {
        t.join();
    }
}

} // namespace app
