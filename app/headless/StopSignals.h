#pragma once

namespace app
{

/// SIGINT, SIGTERM and SIGHUP as a request to stop for runs without a window (the window's
/// platform layer turns them into its quit event): the handler only notes the signal, the
/// frame loops see it and end their sessions the normal way, so the private notes folder is
/// removed and the data folder's lock let go; main then ends the process by the same signal,
/// so whoever sent it sees the usual status. Ownership: none; the note is per process.
class StopSignals
{
public:
    /// Routes the three signals to the note; from then on they no longer end the process at once.
    static void Install();
    /// The signal received since Install, or 0.
    static int Received();
    /// "SIGTERM" and so on, for messages.
    static const char* Name(int signal);
    /// Ends the process by `signal` with its default action (call once everything is torn down).
    [[noreturn]] static void RaiseAgain(int signal);
};

} // namespace app
