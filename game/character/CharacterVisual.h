#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine
{
class CharacterRig;
} // namespace engine

class Character;

/// Gives the character's body its side's material (the one its player data names) on creation.
/// Ownership: a component; the character and the body renderer are weak references.
class CharacterVisual : public engine::Component
{
public:
    engine::Handle<Character> m_Character;               ///< whose side it shows
    engine::Handle<engine::CharacterRig> m_MeshRenderer; ///< the body (its rig of renderers)

    void Awake() override;
};
