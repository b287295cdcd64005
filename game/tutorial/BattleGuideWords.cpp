/*
 * Polls the guide's step and the last used input device every frame, maps the pair to a fixed text
 * and passes it to the label only when it differs from the one shown. Start looks for the label if
 * none was set; while the guide or the label is missing, Update does nothing.
 */
#include "game/tutorial/BattleGuideWords.h"

#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/Hud.h"
#include "game/ui/UIManager.h"

namespace
{
constexpr const char* kBombPile = "RUN TO YOUR BOMB PILE";
constexpr const char* kCarry = "TAKE THE BOMBS TO THE RED GROUND";
constexpr const char* kDropWithKeys = "SPACE / A TO DROP A BOMB";
constexpr const char* kDropWithTap = "TAP THE FIELD TO DROP A BOMB";
constexpr const char* kBricks = "FETCH BRICKS FROM YOUR BRICK PILE";
constexpr const char* kBuild = "RUN BACK TO THE HOLE TO REBUILD IT";
// Kept by hand: a new line has to be added here too, or AllWords will not report it.
constexpr const char* kAll[] = {kBombPile, kCarry, kDropWithKeys, kDropWithTap, kBricks, kBuild};
} // namespace

const char* BattleGuideWords::WordsFor(Tutorial3D::TutorialState step, engine::InputDevice device)
{
    using S = Tutorial3D::TutorialState;
    switch (step)
    {
    case S::BombCollection:
        return kBombPile;
    case S::GoToBombDropPoint:
        return kCarry;
    case S::DropBomb:
        // Every device other than the pointer gets the key and pad wording.
        return device == engine::InputDevice::Pointer ? kDropWithTap : kDropWithKeys;
    case S::BrickCollection:
        return kBricks;
    case S::BuildGround:
        return kBuild;
    case S::TutorialDone:
        break;
    }
    return "";
}

std::span<const char* const> BattleGuideWords::AllWords()
{
    return kAll;
}

void BattleGuideWords::Start()
{
    if (m_Line)
    {
        return;
    }
    GameFlow::UIManager* ui = GameFlow::UIManager::Registered(GetWorld());
    if (const GameFlow::Hud* hud = ui ? ui->GetView<GameFlow::Hud>() : nullptr)
    {
        m_Line = hud->m_GuideText;
    }
}

void BattleGuideWords::Update()
{
    const Tutorial3D* guide = m_Guide.Get();
    engine::TextLabel* line = m_Line.Get();
    if (!guide || !line)
    {
        return;
    }
    const char* words =
        WordsFor(guide->m_CurrentTutorialState, engine::InputSystem::Of(GetWorld()).LastDevice());
    // This compares addresses, not characters, which works because WordsFor returns fixed
    // constants. A change of device during the drop step also lands here and swaps the text.
    if (words != m_Shown)
    {
        m_Shown = words;
        line->SetText(words);
    }
}

void BattleGuideWords::OnDisable()
{
    if (engine::TextLabel* line = m_Line.Get())
    {
        line->SetText("");
    }
    // Forgetting the shown text makes the next Update write it again if the component is enabled
    // once more.
    m_Shown = nullptr;
}
