/*
 * Tests the action after its one-frame wait, because calling an empty std::function throws.
 */
#include "game/flow/State.h"

namespace GameFlow
{

engine::Task State::Execute()
{
    co_await engine::NextFrame{};
    if (m_OnExecute)
    {
        m_OnExecute();
    }
}

} // namespace GameFlow
