#pragma once

#include <memory>

class BattleDataSO;
class PlayerDataSO;

/// What the match needs of a side's character (the Character component, which lives in a
/// layer above the battleground): its data and its end-of-match reactions. Found on a side's
/// scene object with GetComponent<IBattleCharacter>().
class IBattleCharacter
{
public:
    virtual ~IBattleCharacter() = default;
    /// The character's battle stats.
    virtual const std::shared_ptr<BattleDataSO>& GetCharacterBattleDataSO() const = 0;
    /// The side's presentation data (colour, templates).
    virtual const std::shared_ptr<PlayerDataSO>& GetPlayerDataSO() const = 0;
    /// The match was won: stop and cheer.
    virtual void GameWin() = 0;
    /// The match was lost: stop and mourn.
    virtual void GameLose() = 0;
};
