#pragma once

#include "tests/game/GameFixture.h"

#include "engine/nav/NavAgent.h"
#include "game/ai/StateMachineAI.h"

#include <string>
#include <vector>

// A battle scene with the opponent deciding for itself; the player stands still (nothing steers
// it) unless a test moves it.
class AiFixture : public gbtest::GameFixture
{
protected:
    // Loads `level` with the opponent live and starts recording its transitions.
    void LoadLive(const std::string& level = "levels/test_small")
    {
        Load(level, 0, true);
        Record();
        transitions.push_back(Current()); // entered before recording began
    }
    // Records every transition of the opponent's machine into `transitions`.
    void Record()
    {
        Machine().StateChanged.Connect<&AiFixture::OnStateChanged>(this);
        recording = true;
    }
    void TearDown() override
    {
        if (recording && AIController::Instance(World()))
        {
            Machine().StateChanged.Disconnect<&AiFixture::OnStateChanged>(this);
        }
    }

    StateMachineAI& Machine() { return *Opponent().AiStateMachine(); }

    // The running state's name.
    std::string Current() { return NameOf(Machine().CurrentState()); }

    std::string NameOf(const MyIntefaceState::IState* state)
    {
        StateMachineAI& m = Machine();
        const std::pair<const MyIntefaceState::IState*, const char*> names[] = {
            {&m.idleState, "Idle"},
            {&m.collectBombState, "CollectBomb"},
            {&m.collectBrickState, "CollectBrick"},
            {&m.destroyGroundState, "DestroyGround"},
            {&m.runAwayFromBombState, "RunAwayFromBomb"},
            {&m.buildGroundState, "BuildGround"},
        };
        for (const auto& [s, name] : names)
        {
            if (s == state)
            {
                return name;
            }
        }
        return "none";
    }

    void OnStateChanged(MyIntefaceState::IState& state) { transitions.push_back(NameOf(&state)); }

    std::vector<std::string> transitions;
    bool recording = false;
};
