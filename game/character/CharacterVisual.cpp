/*
 * Looks the side's material up by name in the world's MaterialLibrary once, in Awake, so it must
 * be registered before then. An unknown name is logged and the body keeps the material it had.
 */
#include "game/character/CharacterVisual.h"

#include "engine/render/CharacterRig.h"
#include "engine/scene/World.h"
#include "game/character/Character.h"
#include "game/character/MaterialLibrary.h"
#include "game/data/PlayerDataSO.h"

void CharacterVisual::Awake()
{
    const Character* character = m_Character.Get();
    engine::CharacterRig* body = m_MeshRenderer.Get();
    if (!character || !body || !character->GetPlayerDataSO())
    {
        return;
    }
    const std::string& name = character->GetPlayerDataSO()->playerMaterial;
    if (auto material = MaterialLibrary::Of(GetWorld()).Find(name))
    {
        body->SetMaterial(std::move(material));
    }
    else
    {
        GetWorld().GetLog().Error("CharacterVisual: no material named \"" + name + "\"");
    }
}
