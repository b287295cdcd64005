/*
 * Applies the equipped skin to a character by recolouring materials and switching its accessories.
 * Start and each notice of the skin channel run ApplyEquipped, which looks the skin up and hands
 * it to Apply; that colours the body and bricks, then lets ShowHat and ShowTrail settle the
 * accessory. Materials, hat and trail are made when first needed and then reused, so changing
 * skins mostly flips flags and colours.
 */
#include "game/skins/CharacterSkin.h"

#include "engine/render/CharacterRig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/skins/SkinStore.h"
#include "game/skins/SkinTrail.h"

namespace
{

using engine::Vector3;

// In the body part's own space: the capsule is 1.2 tall with its foot at the origin.
constexpr Vector3 kBrimAt{0.0f, 1.16f, 0.0f};
constexpr Vector3 kBrimSize{0.95f, 0.06f, 0.95f};
constexpr Vector3 kCrownAt{0.0f, 1.36f, 0.0f};
constexpr Vector3 kCrownSize{0.55f, 0.38f, 0.55f};

// Position and size are local to the hat object, so the parts follow it. Both parts get the same
// material, which lets ShowHat recolour the whole hat with one assignment.
void AddPart(engine::SceneObject& hat, const char* name, Vector3 at, Vector3 size,
             const std::shared_ptr<engine::Material>& material)
{
    engine::SceneObject& part = hat.GetScene().CreateObject(name, &hat.GetTransform());
    part.GetTransform().SetLocalPosition(at);
    part.GetTransform().SetLocalScale(size);
    part.AddComponent<engine::MeshRenderer>(engine::MeshId::Cylinder, material);
}

} // namespace

void CharacterSkin::OnEnable()
{
    if (m_SkinEquippedEventSO)
    {
        m_SkinEquippedEventSO->OnEventRaised.Connect<&CharacterSkin::ApplyEquipped>(this);
    }
}

void CharacterSkin::OnDisable()
{
    if (m_SkinEquippedEventSO)
    {
        m_SkinEquippedEventSO->OnEventRaised.Disconnect<&CharacterSkin::ApplyEquipped>(this);
    }
}

void CharacterSkin::Start()
{
    ApplyEquipped();
}

// Without a catalog, or when the store returns no skin, nothing is changed and SkinId keeps its
// last value.
void CharacterSkin::ApplyEquipped()
{
    if (!m_Catalog)
    {
        GetWorld().GetLog().Error("CharacterSkin on \"" + GetSceneObject().GetName() +
                                  "\": no m_Catalog authored; the character keeps its looks");
        return;
    }
    if (const SkinData* skin = SkinStore::ReadEquipped(GetWorld(), *m_Catalog))
    {
        Apply(*skin);
    }
}

void CharacterSkin::Apply(const SkinData& skin)
{
    // The body material is created once and only recoloured afterwards, so whatever already holds
    // it shows the new colour.
    if (!m_Body)
    {
        m_Body = engine::MakeMaterial("SkinBody", skin.bodyColor);
    }
    m_Body->baseColor = skin.bodyColor;
    if (engine::CharacterRig* rig = m_Rig.Get())
    {
        rig->SetMaterial(m_Body);
    }
    if (m_StackMaterial)
    {
        // Tinted in place, not replaced: the other users of the side's bricks hold this same
        // object.
        m_StackMaterial->baseColor = skin.stackColor;
    }
    ShowHat(skin);
    ShowTrail(skin);
    m_SkinId = skin.id;
}

// Going from a hat skin to a trail skin and back to a hat skin builds the hat once, hides it, then
// shows it again in the new colour. Without a rig or body part no hat is made, and the next Apply
// tries again.
void CharacterSkin::ShowHat(const SkinData& skin)
{
    const bool wanted = skin.accessory == SkinAccessory::Hat;
    engine::SceneObject* hat = m_Hat.Get();
    const engine::CharacterRig* rig = m_Rig.Get();
    engine::SceneObject* head = rig ? rig->GetBody() : nullptr;
    if (wanted && !hat && head)
    {
        // Made on first wear, under the body part so it bobs and leans with it.
        m_HatMaterial = engine::MakeMaterial("SkinHat", skin.accessoryColor);
        engine::SceneObject& made = GetScene().CreateObject("Hat", &head->GetTransform());
        AddPart(made, "Brim", kBrimAt, kBrimSize, m_HatMaterial);
        AddPart(made, "Crown", kCrownAt, kCrownSize, m_HatMaterial);
        m_Hat = &made;
        hat = &made;
    }
    if (hat)
    {
        hat->SetActive(wanted);
    }
    // The accessory colour belongs to the hat only when the skin wears one; otherwise it may be
    // the trail's.
    if (wanted && m_HatMaterial)
    {
        m_HatMaterial->baseColor = skin.accessoryColor;
    }
}

// The component is added for the first trail skin and then only enabled or disabled, so later
// changes never add a second one.
void CharacterSkin::ShowTrail(const SkinData& skin)
{
    const bool wanted = skin.accessory == SkinAccessory::Trail;
    SkinTrail* trail = m_Trail.Get();
    if (wanted && !trail)
    {
        trail = &GetSceneObject().AddComponent<SkinTrail>();
        m_Trail = trail;
    }
    if (trail)
    {
        trail->SetEnabled(wanted);
        trail->SetColor(skin.accessoryColor);
    }
}

engine::SceneObject* CharacterSkin::Hat() const
{
    // A hat that was taken off still exists, only inactive, so finding the object is not enough to
    // report it as worn.
    engine::SceneObject* hat = m_Hat.Get();
    return hat && hat->IsActiveSelf() ? hat : nullptr;
}

SkinTrail* CharacterSkin::Trail() const
{
    // Likewise, a disabled trail left over from an earlier skin counts as none.
    SkinTrail* trail = m_Trail.Get();
    return trail && trail->IsEnabled() ? trail : nullptr;
}
