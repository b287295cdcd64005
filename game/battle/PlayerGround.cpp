/*
 * Keeps a side's list of tiles and raises the progress channel after each add or remove, and on
 * game start. The event carries only the side's scene object, so listeners query the count, share
 * and colour afterwards. The start subscription lasts from OnEnable to OnDisable, and the total
 * has to be set before the share can be anything but 0.
 */
#include "game/battle/PlayerGround.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/IBattleCharacter.h"
#include "game/data/PlayerDataSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"

void PlayerGround::OnEnable()
{
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Connect<&PlayerGround::OnGameStart>(this);
    }
}

void PlayerGround::OnDisable()
{
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Disconnect<&PlayerGround::OnGameStart>(this);
    }
}

void PlayerGround::AddGround(engine::SceneObject& cube)
{
    m_Grounds.emplace_back(&cube);
    UpdateBattleProgress();
}

void PlayerGround::RemoveGround(engine::SceneObject& ground)
{
    const engine::Handle<engine::SceneObject> wanted(&ground);
    for (auto it = m_Grounds.begin(); it != m_Grounds.end(); ++it)
    {
        if (*it == wanted)
        {
            m_Grounds.erase(it);
            // Erasing invalidates the iterator, so the loop has to stop here; a tile listed twice
            // keeps its later entry.
            break;
        }
    }
    UpdateBattleProgress();
}

engine::SceneObject* PlayerGround::GetRandomGround()
{
    // A side that lost every tile has nothing to offer: the caller goes without a target.
    if (m_Grounds.empty())
    {
        return nullptr;
    }
    const auto index = GetWorld().GetRandom().Range(0, static_cast<std::int32_t>(m_Grounds.size()));
    // The handle is weak, so this can be null even for a non-empty list.
    return m_Grounds[static_cast<std::size_t>(index)].Get();
}

void PlayerGround::SetTotalGroundCountInBattleground(std::int32_t value)
{
    m_TotalGroundCountInBattleground = value;
    // A negative value cast to size_t would ask reserve for an enormous capacity.
    if (value > 0)
    {
        m_Grounds.reserve(static_cast<std::size_t>(value));
    }
}

float PlayerGround::GetBattleProgressValue() const
{
    // With a total of 92 tiles, holding 23 gives 0.25; a total of 0 would divide by zero.
    if (m_TotalGroundCountInBattleground == 0)
    {
        return 0.0f;
    }
    return static_cast<float>(m_Grounds.size()) / static_cast<float>(m_TotalGroundCountInBattleground);
}

engine::Color PlayerGround::GetPlayerColor() const
{
    const auto* character = GetComponent<IBattleCharacter>();
    if (!character || !character->GetPlayerDataSO())
    {
        return engine::Color::Clear();
    }
    return character->GetPlayerDataSO()->playerColor;
}

void PlayerGround::UpdateBattleProgress()
{
    if (m_BattleProgressUpdateEventSO)
    {
        m_BattleProgressUpdateEventSO->RaiseEvent(&GetSceneObject());
    }
}
