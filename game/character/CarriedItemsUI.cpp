/*
 * Polls the player's character each frame and writes its bomb and brick counts to two labels.
 * Update looks the character up until it has one, then hands each held/limit pair to Show, which
 * compares it with the pair last written.
 */
#include "game/character/CarriedItemsUI.h"

#include "engine/ui/TextLabel.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"

#include <cstdio>
#include <string_view>

void CarriedItemsUI::OnEnable()
{
    // Each match brings a character of its own; the labels are written anew for it.
    m_Character = nullptr;
    // A fresh Count is -1/-1, which differs even from 0/0, so an empty inventory is still written
    // once after enabling.
    m_ShownBombs = Count{};
    m_ShownBricks = Count{};
}

void CarriedItemsUI::Update()
{
    if (!m_Character)
    {
        const PlayerController* player = PlayerController::Instance(GetWorld());
        m_Character = player ? player->GetCharacter() : nullptr;
    }
    const Character* character = m_Character.Get();
    if (!character)
    {
        return;
    }
    Show(m_BombText.Get(), {character->Carried(ItemType::Weapon), character->CarryLimit(ItemType::Weapon)},
         m_ShownBombs);
    Show(m_BrickText.Get(),
         {character->Carried(ItemType::BuildMaterial), character->CarryLimit(ItemType::BuildMaterial)},
         m_ShownBricks);
}

void CarriedItemsUI::Show(engine::TextLabel* label, Count count, Count& shown) const
{
    // A missing label returns before shown is updated, so a label that appears later still gets
    // the current figures.
    if (!label || count == shown)
    {
        return;
    }
    shown = count;
    char text[32];
    // Two 32-bit numbers take at most 11 characters each, so with the slash and terminator 24 of
    // the 32 bytes suffice and length stays inside the buffer.
    const int length = std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(count.held),
                                     static_cast<int>(count.limit));
    label->SetText(std::string_view(text, static_cast<std::size_t>(length)));
    label->SetColor(count.held >= count.limit ? m_FullColor : m_Color);
}
