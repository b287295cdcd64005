#pragma once

#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"
#include "engine/motion/KinematicCharacterController.h"
#include "game/battle/IPlayerSide.h"

namespace engine
{
class Animator;
class Rigidbody;
class World;
struct Finger;
} // namespace engine

class Character;

/// Steers the player's character: the axes "Horizontal" and "Vertical" become the move
/// direction on the world's x and z, the run animation follows the body's real speed, the drop
/// action (DropAction) drops a bomb — on every tap that did not start over the UI and on every
/// press of Space or the pad's A that no menu took — and entering the fall trigger ends the
/// match as lost and takes the character off the battleground. The running speed is the
/// battle data's at creation. Ownership: a component of the player's character; the character,
/// body and animator are weak references to parts of the same object.
class PlayerController : public engine::KinematicCharacterController, public IPlayerSide
{
public:
    /// The player controller created last in `world`, or null (none once destroyed).
    static PlayerController* Instance(const engine::World& world);

    /// The character on the same object.
    Character* GetCharacter() const { return m_Character.Get(); }
    /// The player's drop: one carried bomb goes down in front of the character (nothing when none
    /// is carried). Taps and the drop keys both come here.
    void DropAction();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr engine::StringHash speedHash{"Speed"}; ///< animator float of the run

protected:
    void HandleInput() override;
    void Animate() override;

private:
    void OnFingerTap(const engine::Finger& finger);
    void CharacterFellEvent();

    engine::Handle<Character> m_Character;
    engine::Handle<engine::Rigidbody> m_Body;
    engine::Handle<engine::Animator> m_Animator;
};
