/*
 * Runs a match from its start to its recorded result. StartGame opens it; a time-over notice then
 * finds the winner by tile count, pays the gold and calls Win or Lose, while a Lose from elsewhere
 * counts as a fall. The result is recorded first, then the outcome channel, the flow event and the
 * publisher notice follow in that order. A playing flag guards the end, so a match has one outcome
 * and later ones are ignored.
 */
#include "game/battle/GameManager.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/sdk/PublisherSdk.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/IBattleCharacter.h"
#include "game/battle/IOpponentSide.h"
#include "game/battle/IPlayerSide.h"
#include "game/battle/PlayedLevel.h"
#include "game/battle/PlayerGround.h"
#include "game/battle/SideLookup.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/events/LevelLostEvent.h"
#include "game/save/SaveManager.h"

#include <string>

namespace
{

// A field that is already assigned is left alone, so the name given here is only a default. A
// failed load is logged and leaves the field null, which the code using these fields checks for.
template <typename T, typename Field>
void LoadIfUnset(engine::World& world, Field& field, const char* name)
{
    if (field)
    {
        return;
    }
    auto loaded = engine::AssetRegistry::Of(world).Load<T>(name);
    if (!loaded)
    {
        world.GetLog().Error("GameManager: " + loaded.Error());
        return;
    }
    field = loaded.Value();
}

} // namespace

void GameManager::Awake()
{
    Singleton<GameManager>::Awake();
    // If the base's Awake has left this component pending destruction, it loads nothing.
    if (IsPendingDestroy())
    {
        return;
    }
    // OnEnable connects to the time-over channel only if it is set by then, so the defaults have
    // to be loaded here and not later.
    LoadDefaultAssets();
}

void GameManager::LoadDefaultAssets()
{
    engine::World& world = GetWorld();
    LoadIfUnset<VoidEventChannelSO>(world, m_GameStartEvent, "data/channels/GameStart");
    LoadIfUnset<IntEventChannelSO>(world, m_GoldCollectEventSO, "data/channels/GoldCollected");
    LoadIfUnset<VoidEventChannelSO>(world, m_GameWinEventSO, "data/channels/GameWon");
    LoadIfUnset<VoidEventChannelSO>(world, m_GameLoseEventSO, "data/channels/GameLost");
    LoadIfUnset<VoidEventChannelSO>(world, m_TimeOverEventSO, "data/channels/TimeOver");
    LoadIfUnset<GameFlow::LevelCompletedEvent>(world, m_WinEvent, "events/LevelCompleted");
    LoadIfUnset<GameFlow::LevelLostEvent>(world, m_LoseEvent, "events/LevelLost");
}

void GameManager::OnEnable()
{
    if (m_TimeOverEventSO)
    {
        m_TimeOverEventSO->OnEventRaised.Connect<&GameManager::OnTimeOver>(this);
    }
}

void GameManager::OnDisable()
{
    if (m_TimeOverEventSO)
    {
        m_TimeOverEventSO->OnEventRaised.Disconnect<&GameManager::OnTimeOver>(this);
    }
}

void GameManager::StartGame()
{
    // The flag, the gold and the result are reset before the start event, so that its listeners
    // see a running match with no trace of the last one.
    m_IsPlaying = true;
    m_GoldPaid = 0;
    m_Result = MatchOutcome{};
    if (m_GameStartEvent)
    {
        m_GameStartEvent->RaiseEvent();
    }
    // The level being played names its own index; the saved progress is what the flow loads
    // when nothing else says so.
    if (const PlayedLevel* level = PlayedLevel::Find(GetWorld()))
    {
        currentLevel = level->m_LevelIndex;
    }
    else if (const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(GetWorld()))
    {
        currentLevel = save->LevelProgress();
    }
    if (engine::PublisherSdk* sdk = engine::PublisherSdk::Find(GetWorld()))
    {
        sdk->LevelStarted(levelType, currentLevel);
    }
}

void GameManager::Win()
{
    // EndMatch has the same guard, but it comes too late for the result: without this test a
    // second call would overwrite the finished one.
    if (m_IsPlaying)
    {
        RecordResult(MatchOutcome::End::Won);
    }
    EndMatch(m_GameWinEventSO, m_WinEvent, engine::LevelNotice::Completed);
}

void GameManager::Lose()
{
    // A loss that the time-over decision did not make is the player's fall.
    if (m_IsPlaying)
    {
        RecordResult(m_DecidingOnTime ? MatchOutcome::End::TimeUp : MatchOutcome::End::Fell);
    }
    EndMatch(m_GameLoseEventSO, m_LoseEvent, engine::LevelNotice::Failed);
}

// Taken before the outcome is raised, so that everything reacting to it (the wallet, the
// result screens) reads the finished result.
void GameManager::RecordResult(MatchOutcome::End end)
{
    m_Result = MatchOutcome{};
    m_Result.end = end;
    // With 170 in m_GoldPaid, a win or a loss on time reports 170 and a fall reports 0.
    m_Result.goldPaid = end == MatchOutcome::End::Fell ? 0 : m_GoldPaid;
    const BattlegroundManager* battleground = BattlegroundManager::Instance(GetWorld());
    // Without a manager the tile counts keep the defaults of MatchOutcome; the end and the gold
    // are already filled in.
    if (!battleground)
    {
        return;
    }
    const auto count = [battleground](const engine::SceneObject* side)
    {
        // A missing side and a side without a ledger both count as 0 tiles.
        const PlayerGround* ledger = side ? battleground->GetPlayerGround(*side) : nullptr;
        return ledger ? ledger->GetPlayerGroundCount() : 0;
    };
    m_Result.playerTiles = count(battleground->Player());
    m_Result.opponentTiles = count(battleground->Opponent());
}

// Stores the amount for RecordResult, so it has to run before Win or Lose. A further call replaces
// the amount and does not add to it.
void GameManager::PayGold(std::int32_t gold)
{
    m_GoldPaid = gold;
    if (m_GoldCollectEventSO)
    {
        m_GoldCollectEventSO->RaiseEvent(gold);
    }
}

void GameManager::EndMatch(const std::shared_ptr<VoidEventChannelSO>& channel,
                           const std::shared_ptr<GameFlow::AbstractGameEvent>& flowEvent,
                           engine::LevelNotice notice)
{
    if (!m_IsPlaying)
    {
        return;
    }
    // Cleared before anything is raised, so that a listener which calls Win or Lose in response is
    // turned away by the guard above.
    m_IsPlaying = false;
    if (channel)
    {
        channel->RaiseEvent();
    }
    if (flowEvent)
    {
        flowEvent->Raise();
    }
    if (engine::PublisherSdk* sdk = engine::PublisherSdk::Find(GetWorld()))
    {
        if (notice == engine::LevelNotice::Completed)
        {
            sdk->LevelCompleted(levelType, currentLevel);
        }
        else
        {
            sdk->LevelFailed(levelType, currentLevel);
        }
    }
}

// The played level's own reward comes first, then the table entry at currentLevel. With 5 entries
// the valid indices are 0 to 4; index 5 is logged and gives 0, so OnTimeOver pays the bonus alone.
std::int32_t GameManager::LevelReward() const
{
    if (const PlayedLevel* level = PlayedLevel::Find(GetWorld()))
    {
        return level->m_Reward;
    }
    if (currentLevel >= 0 && static_cast<std::size_t>(currentLevel) < m_RewardForLevel.size())
    {
        return m_RewardForLevel[static_cast<std::size_t>(currentLevel)];
    }
    GetWorld().GetLog().Error("GameManager: no reward for level index " + std::to_string(currentLevel) +
                              "; the match pays the bonus only");
    return 0;
}

void GameManager::OnTimeOver()
{
    // After a fall has ended the match nothing is decided or paid any more.
    if (!m_IsPlaying)
    {
        return;
    }
    engine::World& world = GetWorld();
    const BattlegroundManager* battleground = BattlegroundManager::Instance(world);
    // A missing manager gives a null winner as well and is therefore handled as a tie.
    engine::SceneObject* winner = battleground ? battleground->GetWinner() : nullptr;
    std::vector<engine::SceneObject*> losers;
    if (battleground)
    {
        losers = battleground->GetLosersList();
    }
    // No winner means nobody owns a tile: a tie, and ties go to the player.
    const bool tie = winner == nullptr;
    if (tie)
    {
        // The manager's player is preferred; the search through the world covers a missing manager
        // or one that has no player.
        winner = battleground && battleground->Player() ? battleground->Player()
                                                        : FindSideObject<IPlayerSide>(world);
        // With no winner GetLosersList returned every side, the player too. Left in, the player's
        // character would be told of both a win and a loss.
        std::erase(losers, winner);
    }

    if (winner)
    {
        if (IBattleCharacter* character = winner->GetComponent<IBattleCharacter>())
        {
            character->GameWin();
        }
    }
    for (engine::SceneObject* loser : losers)
    {
        if (IBattleCharacter* character = loser->GetComponent<IBattleCharacter>())
        {
            character->GameLose();
        }
    }

    const std::int32_t base = LevelReward();
    const std::int32_t bonus = world.GetRandom().Range(50, 200);
    // While this is set, Lose records the end as TimeUp instead of Fell. It is cleared again
    // below, so that a fall in a later match is not taken for a loss on time.
    m_DecidingOnTime = true;
    if (tie || (winner && winner->GetComponent<IPlayerSide>()))
    {
        // Paid before Win, which copies the stored amount into the result.
        PayGold(base + bonus);
        Win();
    }
    else if (winner && winner->GetComponent<IOpponentSide>())
    {
        // A loss on time still pays half the reward, rounded down, plus the full bonus: a base of
        // 75 and a bonus of 60 pay 37 + 60 = 97, where a win pays 135.
        PayGold(base / 2 + bonus);
        Lose();
    }
    m_DecidingOnTime = false;
}
