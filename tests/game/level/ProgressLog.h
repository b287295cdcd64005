/*
 * Tallies progress announcements by comparing the announcing object's address with the two sides,
 * and records the value read at that moment.
 */
#pragma once

#include "engine/scene/SceneObject.h"
#include "game/battle/PlayerGround.h"

#include <utility>
#include <vector>

// Battle-progress announcements: how many per side and the last value each reported.
struct ProgressLog
{
    ProgressLog(engine::SceneObject& p, engine::SceneObject& o) : playerSide(&p), opponentSide(&o) {}
    engine::SceneObject* playerSide;
    engine::SceneObject* opponentSide;
    int players = 0;
    int opponents = 0;
    std::vector<std::pair<engine::SceneObject*, float>> values;
    // The object must carry a PlayerGround, as the lookup is dereferenced unchecked. One matching
    // neither side is still recorded in values.
    void On(engine::SceneObject* ledger)
    {
        players += ledger == playerSide ? 1 : 0;
        opponents += ledger == opponentSide ? 1 : 0;
        values.emplace_back(ledger, ledger->GetComponent<PlayerGround>()->GetBattleProgressValue());
    }
};
