/*
 * While enabled, passes each level raised on the upgrade channel through HandleUpgradeEvent to the
 * virtual OnUpgraded. An override can fetch the curve's value with TryGetValue and show it with
 * SetLabel. Neither level nor value is kept here.
 */
#include "game/economy/UpgradeableObject.h"

#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

#include <string>

void UpgradeableObject::OnEnable()
{
    if (UpgradeEventSO)
    {
        UpgradeEventSO->OnEventRaised.Connect<&UpgradeableObject::HandleUpgradeEvent>(this);
    }
}

void UpgradeableObject::OnDisable()
{
    if (UpgradeEventSO)
    {
        UpgradeEventSO->OnEventRaised.Disconnect<&UpgradeableObject::HandleUpgradeEvent>(this);
    }
}

float UpgradeableObject::ValueAt(std::int32_t level) const
{
    // UpgradeButtonUI::IsAtMax compares this for neighbouring levels: without a curve 0 <= 0
    // holds, so the button counts as at its most and sells nothing.
    return m_StatsProgressionSO ? m_StatsProgressionSO->GetUpgradeValue(level) : 0.0f;
}

void UpgradeableObject::OnUpgraded(std::int32_t currentLevel)
{
    (void)currentLevel;
}

bool UpgradeableObject::TryGetValue(std::int32_t level, bool battleDataMissing, float& value) const
{
    // With both missing, the message names the curve. `value` stays untouched on failure, so
    // callers must check the result.
    if (!m_StatsProgressionSO || battleDataMissing)
    {
        GetWorld().GetLog().Error(engine::ShortTypeName(typeid(*this)) + " on \"" +
                                  GetSceneObject().GetName() + "\": no " +
                                  (m_StatsProgressionSO ? "m_BattleDataSO" : "m_StatsProgressionSO") +
                                  " authored; upgrade level " + std::to_string(level) + " not applied");
        return false;
    }
    value = m_StatsProgressionSO->GetUpgradeValue(level);
    return true;
}

void UpgradeableObject::SetLabel(std::string_view text) const
{
    if (engine::TextLabel* label = m_ValueText.Get())
    {
        label->SetText(text);
    }
}
