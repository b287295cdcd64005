/*
 * Writes the saved level number to a label through a delayed call, and leaves the label's text
 * alone when the save manager or the label is missing.
 */
#include "game/battle/LevelNumberUI.h"

#include "engine/ui/TextLabel.h"
#include "game/save/SaveManager.h"

#include <string>

void LevelNumberUI::OnEnable()
{
    Invoke(kUpdateLevelNumber, kDelay, &LevelNumberUI::UpdateLevelNumber);
}

void LevelNumberUI::UpdateLevelNumber()
{
    const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(GetWorld());
    engine::TextLabel* label = m_LevelNumberTextMesh.Get();
    if (save && label)
    {
        label->SetText("Level " + std::to_string(save->DummyLevelNumber()));
    }
}
