#pragma once

#include <memory>
#include <string>

namespace engine
{

/// Progress of a scene load or unload that completes over later frames. Copies share state.
class AsyncOperation
{
public:
    struct State
    {
        float progress = 0.0f; ///< 0 to 1
        bool done = false;     ///< finished, successfully or not
        bool failed = false;   ///< finished with an error
        std::string error;     ///< what went wrong, naming the scene
    };

    AsyncOperation() : m_State(std::make_shared<State>()) {}

    /// True once the operation finished (check Failed for the outcome).
    bool IsDone() const { return m_State->done; }
    /// Fraction done, 0 to 1.
    float Progress() const { return m_State->progress; }
    /// True when it finished with an error.
    bool Failed() const { return m_State->failed; }
    /// The error message; empty unless Failed().
    const std::string& Error() const { return m_State->error; }

    /// Shared state for the scene manager.
    State& Mutable() { return *m_State; }

private:
    std::shared_ptr<State> m_State;
};

} // namespace engine
