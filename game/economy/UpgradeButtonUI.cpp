#include "game/economy/UpgradeButtonUI.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/StoreBatch.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/AudioManager.h"
#include "game/economy/EconomyStore.h"
#include "game/economy/PlayerInventory.h"
#include "game/economy/UpgradeableObject.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

std::int32_t UpgradeButtonUI::CalculateUpgradeCost(std::int32_t currentLevel)
{
    // The exponent is formed in 64 bits so that no level wraps; a float overflow becomes
    // infinity, which the conversion clamps to the largest price.
    const auto exponent = static_cast<float>(static_cast<std::int64_t>(currentLevel) - 1);
    const float price = std::pow(1.2f, exponent) * 100.0f;
    return engine::math::RoundToInt32(static_cast<double>(price));
}

void UpgradeButtonUI::Awake()
{
    m_ButtonRect = GetComponent<engine::RectTransform>();
}

void UpgradeButtonUI::OnEnable()
{
    m_Level = EffectiveLevel();
    m_PlayerInventory = PlayerInventory::Instance(GetWorld());
    if (m_GoldUsedEventSO)
    {
        m_GoldUsedEventSO->OnEventRaised.Connect<&UpgradeButtonUI::OnGoldUsed>(this);
    }
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->OnEventRaised.Connect<&UpgradeButtonUI::OnMainMenuDisplayed>(this);
    }
}

void UpgradeButtonUI::Start()
{
    if (engine::Button* button = m_UpgradeButton.Get())
    {
        button->Clicked.Connect<&UpgradeButtonUI::OnUpgradeButtonClicked>(this);
        m_ClickSource = button;
    }
    UpdateUI();
    if (m_UpgradeEventSO)
    {
        m_UpgradeEventSO->RaiseEvent(m_Level);
    }
}

void UpgradeButtonUI::OnDisable()
{
    SaveUpgradeButtonData();
    if (m_GoldUsedEventSO)
    {
        m_GoldUsedEventSO->OnEventRaised.Disconnect<&UpgradeButtonUI::OnGoldUsed>(this);
    }
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->OnEventRaised.Disconnect<&UpgradeButtonUI::OnMainMenuDisplayed>(this);
    }
}

void UpgradeButtonUI::OnDestroy()
{
    if (engine::Button* button = m_ClickSource.Get())
    {
        button->Clicked.Disconnect<&UpgradeButtonUI::OnUpgradeButtonClicked>(this);
    }
}

std::int32_t UpgradeButtonUI::ReadStoredLevel() const
{
    // Level 0 or below (a damaged or hand-edited save) would price the next level below 100
    // and could never be bought back up cleanly: it reads as level 1.
    const std::int32_t stored = EconomyStore::ReadInt(GetWorld(), m_UpgradeNameText, 1);
    return stored < 1 ? 1 : stored;
}

std::int32_t UpgradeButtonUI::EffectiveLevel() const
{
    const std::int32_t marker = EconomyStore::ReadInt(GetWorld(), k_CurrentGameplayLevel, 0);
    return marker == LevelProgress() ? ReadStoredLevel() : 1;
}

void UpgradeButtonUI::AddEveryLevel(engine::StoreBatch& batch, std::int32_t ownLevel) const
{
    // Every button of the menu with the level it shows, reset ones included: the marker goes
    // into the same batch, and with it alone a button's old level (from before a win reset
    // it, in memory only) would count as current again.
    std::vector<UpgradeButtonUI*> buttons;
    GetSceneObject().GetScene().FindComponents(buttons, true);
    for (const UpgradeButtonUI* button : buttons)
    {
        if (button != this && button->m_UpgradeNameText != m_UpgradeNameText)
        {
            batch.SetInt(button->m_UpgradeNameText, button->m_Level);
        }
    }
    batch.SetInt(m_UpgradeNameText, ownLevel);
}

std::int32_t UpgradeButtonUI::LevelProgress() const
{
    return EconomyStore::LevelProgress(GetWorld());
}

bool UpgradeButtonUI::IsAtMax() const
{
    if (m_Level == std::numeric_limits<std::int32_t>::max())
    {
        return true;
    }
    const UpgradeableObject* stat = GetComponent<UpgradeableObject>();
    return stat && stat->ValueAt(m_Level + 1) <= stat->ValueAt(m_Level);
}

void UpgradeButtonUI::UpdateUI()
{
    if (engine::TextLabel* level = m_LevelTextMesh.Get())
    {
        level->SetText(m_UpgradeNameText + " Lvl : " + std::to_string(m_Level));
    }
    if (engine::TextLabel* cost = m_UpgradeCostTextMesh.Get())
    {
        cost->SetText(IsAtMax() ? std::string(kMaxText) : std::to_string(m_UpgradeCost));
    }
}

void UpgradeButtonUI::CanUpgrade()
{
    const PlayerInventory* wallet = m_PlayerInventory.Get();
    engine::SceneObject* overlay = m_BlackImageGO.Get();
    if (wallet && overlay)
    {
        overlay->SetActive(IsAtMax() || wallet->TotalGold() < m_UpgradeCost);
    }
}

void UpgradeButtonUI::SaveUpgradeButtonData()
{
    m_CurrentGameplayLevel = LevelProgress();
    engine::StoreBatch batch;
    batch.SetInt(k_CurrentGameplayLevel, m_CurrentGameplayLevel);
    AddEveryLevel(batch, m_Level);
    EconomyStore::Apply(GetWorld(), batch,
                        "upgrade \"" + m_UpgradeNameText + "\" level " + std::to_string(m_Level));
}

void UpgradeButtonUI::OnMainMenuDisplayed()
{
    m_Level = EffectiveLevel();
    m_UpgradeCost = CalculateUpgradeCost(m_Level);
    UpdateUI();
    if (m_UpgradeEventSO)
    {
        m_UpgradeEventSO->RaiseEvent(m_Level);
    }
    if (m_PlayerInventory)
    {
        CanUpgrade();
    }
}

void UpgradeButtonUI::OnGoldUsed()
{
    CanUpgrade();
}

// A card's click is one sound: the coins of a purchase, or the plain click of a refusal.
void UpgradeButtonUI::PlaySound(GameFlow::SoundID id)
{
    if (GameFlow::AudioManager* audio = GameFlow::AudioManager::Find(GetWorld()))
    {
        audio->PlayEffect(id);
    }
}

void UpgradeButtonUI::OnUpgradeButtonClicked()
{
    PlayerInventory* wallet = m_PlayerInventory.Get();
    if (!wallet)
    {
        return;
    }
    // At the largest level, or where the next would change nothing, there is nothing to sell.
    if (wallet->TotalGold() < m_UpgradeCost || IsAtMax())
    {
        if (engine::SceneObject* overlay = m_BlackImageGO.Get())
        {
            overlay->SetActive(true);
        }
        PlaySound(GameFlow::SoundID::ButtonSound);
        return;
    }
    // The new level, every other button's level and the progress they belong to are stored
    // with the gold that paid for it, in one batch: a run killed right after the purchase
    // keeps all of it or none.
    const std::int32_t bought = m_Level + 1;
    m_CurrentGameplayLevel = LevelProgress();
    engine::StoreBatch alsoStore;
    alsoStore.SetInt(k_CurrentGameplayLevel, m_CurrentGameplayLevel);
    AddEveryLevel(alsoStore, bought);
    wallet->ReduceGold(m_UpgradeCost, alsoStore);
    m_Level = bought;
    m_UpgradeCost = CalculateUpgradeCost(m_Level);
    UpdateUI();
    // The wallet's notice dimmed the cards against the old level; this one may now be at its most.
    if (engine::SceneObject* overlay = m_BlackImageGO.Get(); overlay && IsAtMax())
    {
        overlay->SetActive(true);
    }
    PlaySound(GameFlow::SoundID::CoinSound);
    if (m_UpgradeEventSO)
    {
        m_UpgradeEventSO->RaiseEvent(m_Level);
    }
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    engine::RectTransform* rect = m_ButtonRect.Get();
    if (rect && !tweens.IsActive(m_ButtonClickTween))
    {
        m_ButtonClickTween = tweens.PunchScale(
            rect->GetSceneObject(), {kPunchScale, kPunchScale, kPunchScale}, kPunchSeconds, 1, 0.0f);
        tweens.SetEase(m_ButtonClickTween, engine::Ease::Linear);
    }
}
