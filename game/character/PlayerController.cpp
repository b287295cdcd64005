#include "game/character/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/GameManager.h"
#include "game/character/Character.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StaticInstance.h"

PlayerController* PlayerController::Instance(const engine::World& world)
{
    return StaticInstance<PlayerController>::Get(world);
}

void PlayerController::Awake()
{
    KinematicCharacterController::Awake();
    StaticInstance<PlayerController>::Set(GetWorld(), this);
    m_Character = GetComponent<Character>();
    m_Body = GetComponent<engine::Rigidbody>();
    m_Animator = GetComponentInChildren<engine::Animator>(true);
    if (m_Character && m_Character->GetCharacterBattleDataSO())
    {
        SetSpeed(m_Character->GetCharacterBattleDataSO()->MoveSpeed());
    }
}

void PlayerController::OnEnable()
{
    if (Character* character = m_Character.Get())
    {
        character->CharacterFellEvent.Connect<&PlayerController::CharacterFellEvent>(this);
    }
    engine::InputSystem::Of(GetWorld()).FingerTap.Connect<&PlayerController::OnFingerTap>(this);
}

void PlayerController::OnDisable()
{
    KinematicCharacterController::OnDisable();
    if (Character* character = m_Character.Get())
    {
        character->CharacterFellEvent.Disconnect<&PlayerController::CharacterFellEvent>(this);
    }
    engine::InputSystem::Of(GetWorld()).FingerTap.Disconnect<&PlayerController::OnFingerTap>(this);
}

void PlayerController::HandleInput()
{
    engine::InputSystem& input = engine::InputSystem::Of(GetWorld());
    const float x = input.GetAxis(engine::InputSystem::kHorizontal);
    const float z = input.GetAxis(engine::InputSystem::kVertical);
    SetMoveDirection({x, 0.0f, z});
    // Read every frame: a press is a frame's, whatever number of physics steps the frame runs.
    // A menu over the battle (the pause menu) has taken its presses before this looks.
    const bool space = input.ConsumeKeyPress(engine::Key::Space);
    const bool padA = input.ConsumeKeyPress(engine::Key::PadA);
    if (space || padA)
    {
        DropAction();
    }
}

void PlayerController::DropAction()
{
    if (Character* character = m_Character.Get())
    {
        character->DropBomb();
    }
}

void PlayerController::Animate()
{
    engine::Animator* animator = m_Animator.Get();
    if (!animator)
    {
        return;
    }
    // Standing still reads 0 even for a character that cannot run at all.
    const float speed = GetSpeed();
    const float velocity = m_Body ? m_Body->GetVelocity().Length() : 0.0f;
    animator->SetFloat(speedHash, speed > 0.0f ? velocity / speed : 0.0f);
}

void PlayerController::OnFingerTap(const engine::Finger& finger)
{
    // A tap on a button or the joystick is the UI's, not a bomb.
    if (!finger.startedOverUi)
    {
        DropAction();
    }
}

void PlayerController::CharacterFellEvent()
{
    GameManager::Instance(GetWorld()).Lose();
    if (Character* character = m_Character.Get())
    {
        character->GameLose();
    }
    GetSceneObject().SetActive(false);
}
