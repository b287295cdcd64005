/*
 * Drives the guide as a state machine run once per frame. Update sets the markers and the target
 * for the current step, then moves this object to the player, turns it to the target and calls
 * Advance once the player is near. The drop step is the exception: it ends when the inventory
 * holds no more bombs, not by distance.
 */
#include "game/tutorial/Tutorial3D.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/character/PlayerController.h"
#include "game/items/BattleInventorySystem.h"

void Tutorial3D::Start()
{
    if (const PlayerController* player = PlayerController::Instance(GetWorld()))
    {
        m_Player = &player->GetSceneObject();
        m_BattleInventorySystem = player->GetComponent<BattleInventorySystem>();
    }
}

void Tutorial3D::SetShown(const engine::Handle<engine::SceneObject>& object, bool shown)
{
    if (engine::SceneObject* o = object.Get())
    {
        o->SetActive(shown);
    }
}

void Tutorial3D::Advance()
{
    ++m_TutorialIndex;
    // The cast needs the enum values to stay consecutive from 0 and in playing order.
    m_CurrentTutorialState = static_cast<TutorialState>(m_TutorialIndex);
}

void Tutorial3D::Update()
{
    switch (m_CurrentTutorialState)
    {
    case TutorialState::BombCollection:
        m_TargetPoint = m_BombCollectionPoint;
        SetShown(m_BombCollectionPoint, true);
        break;
    case TutorialState::GoToBombDropPoint:
        SetShown(m_BombCollectionPoint, false);
        SetShown(m_BombDropPoint, true);
        m_TargetPoint = m_BombDropPoint;
        break;
    case TutorialState::DropBomb:
    {
        const BattleInventorySystem* inventory = m_BattleInventorySystem.Get();
        // A missing inventory counts as no bombs, so the guide moves on instead of waiting
        // forever.
        if (inventory && inventory->GetStackedValue(m_BombSO.get()) != 0)
        {
            SetShown(m_TapTextGO, true);
            if (engine::SceneObject* tap = m_TapTextGO.Get())
            {
                // The hint is a child of the guide, which turns towards its targets; this undoes
                // the inherited turn.
                tap->GetTransform().SetRotation(engine::Quaternion::Identity());
            }
            SetShown(m_BombDropPoint, false);
            SetShown(m_ArrowGO, false);
            // Returning skips the distance test below. The target is still the drop point the
            // player has just reached, so the test would end this step while bombs are still
            // carried.
            return;
        }
        Advance();
        SetShown(m_TapTextGO, false);
        SetShown(m_ArrowGO, true);
        m_TargetPoint = m_BrickCollectionPoint;
        return;
    }
    case TutorialState::BrickCollection:
        SetShown(m_BrickCollectionPoint, true);
        m_TargetPoint = m_BrickCollectionPoint;
        break;
    case TutorialState::BuildGround:
        SetShown(m_BrickCollectionPoint, false);
        SetShown(m_BombDropPoint, true);
        m_TargetPoint = m_BombDropPoint;
        break;
    case TutorialState::TutorialDone:
        SetShown(m_BombDropPoint, false);
        GetSceneObject().SetActive(false);
        break;
    default:
        break;
    }

    const engine::SceneObject* player = m_Player.Get();
    const engine::SceneObject* target = m_TargetPoint.Get();
    if (!player || !target)
    {
        return;
    }
    engine::Transform& t = GetTransform();
    const engine::Vector3 at = player->GetTransform().GetPosition();
    const engine::Vector3 goal = target->GetTransform().GetPosition();
    // Both points are put at the same height, so only ground distance counts: offsets of 1 in x
    // and 1 in z give 1.41, which is within 1.5, whatever the height difference.
    const engine::Vector3 here{at.x, kHeight, at.z};
    const engine::Vector3 there{goal.x, kHeight, goal.z};
    t.SetPosition(here);
    // With both points equal there is no direction to look in, so the old rotation stays.
    if ((there - here).LengthSquared() > 0.0f)
    {
        t.LookAt(there);
    }
    if (engine::Vector3::Distance(here, there) < kReachDistance)
    {
        Advance();
    }
}
