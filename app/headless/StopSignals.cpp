#include "app/headless/StopSignals.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace app
{

namespace
{

// A signal handler can reach only a static, and only a lock-free atomic is safe to touch
// there; the batch's threads read it too. It is the process's one note.
std::atomic<int> g_Received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Note(int signal)
{
    // A second signal keeps the first: the stop under way is the same.
    int none = 0;
    g_Received.compare_exchange_strong(none, signal);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

void StopSignals::Install()
{
    struct sigaction action
    {
    };
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
    {
        struct sigaction previous
        {
        };
        // A signal ignored by whoever started the run (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
        {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
}

int StopSignals::Received()
{
    return g_Received.load();
}

const char* StopSignals::Name(int signal)
{
    switch (signal)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

void StopSignals::RaiseAgain(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal); // only if the default action did not end the process
}

} // namespace app
