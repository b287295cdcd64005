#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/data/SkinCatalogSO.h"
#include "game/data/VoidEventChannelSO.h"

#include <memory>
#include <string>

namespace engine
{
class CharacterRig;
class SceneObject;
struct Material;
} // namespace engine

class SkinTrail;

/// Dresses a character in the skin the player wears: the body and limbs in the skin's body
/// colour (a material of its own, the goggles kept), the bricks of the side in its stack colour
/// (the shared brick material, so spawners, the back stack and thrown bricks all match), and
/// the skin's hat on the head or trail at the feet. It reads the worn skin from the saves
/// (SkinStore) on start and again on every notice of the skin-equipped channel, so the menu's
/// figure follows the shop at once and a battle's character wears what was chosen before it.
/// Ownership: a component; the rig is a weak reference, the catalog, channel and brick material
/// shared; the hat is a child object of the rig's body, the trail a component of its own object.
class CharacterSkin : public engine::Component
{
public:
    engine::Handle<engine::CharacterRig> m_Rig;          ///< the body it dresses (authored)
    std::shared_ptr<engine::Material> m_StackMaterial;    ///< the side's brick material, tinted (may be none)
    std::shared_ptr<SkinCatalogSO> m_Catalog;             ///< the skins (authored)
    std::shared_ptr<VoidEventChannelSO> m_SkinEquippedEventSO; ///< listened: another skin was put on

    /// Listens for another skin.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Puts on the worn skin.
    void Start() override;

    /// Puts on the skin the saves name (the default when they name none or a wrong one).
    void ApplyEquipped();
    /// Puts on `skin`.
    void Apply(const SkinData& skin);
    /// Id of the skin on now (empty before the first).
    const std::string& SkinId() const { return m_SkinId; }
    /// The hat's object (null while the skin has none).
    engine::SceneObject* Hat() const;
    /// The trail (null while the skin has none).
    SkinTrail* Trail() const;
    /// The material of the body and limbs (null before the first skin).
    const engine::Material* BodyMaterial() const { return m_Body.get(); }

private:
    void ShowHat(const SkinData& skin);
    void ShowTrail(const SkinData& skin);

    std::shared_ptr<engine::Material> m_Body;
    std::shared_ptr<engine::Material> m_HatMaterial;
    engine::Handle<engine::SceneObject> m_Hat;
    engine::Handle<SkinTrail> m_Trail;
    std::string m_SkinId;
};
