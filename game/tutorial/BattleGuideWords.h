#pragma once

#include "engine/core/Handle.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Component.h"
#include "game/tutorial/Tutorial3D.h"

#include <span>

namespace engine
{
class TextLabel;
} // namespace engine

/// The first battle's guide in words: beside the arrow and the glowing rings of Tutorial3D, a
/// line on the battle screen says what to do on each step — run to the bomb pile, take the
/// bombs to the red ground, drop one (the way the device in use does it: Space or the pad's A,
/// or a tap on the field), fetch bricks, rebuild the hole — and goes blank when the guide is
/// done or its battle ends. Ownership: a component beside the Tutorial3D it reads; the guide
/// and the line are weak references (the line belongs to the battle screen).
class BattleGuideWords : public engine::Component
{
public:
    engine::Handle<Tutorial3D> m_Guide;       ///< the guide whose step is told
    engine::Handle<engine::TextLabel> m_Line; ///< where the words go (the battle screen's guide line)

    /// The words of `step` for `device` (empty when the guide is done).
    static const char* WordsFor(Tutorial3D::TutorialState step, engine::InputDevice device);
    /// Every line the guide can show, for checks that each fits its line.
    static std::span<const char* const> AllWords();

    /// Finds the battle screen's guide line when none was given.
    void Start() override;
    /// Writes the current step's words when they change.
    void Update() override;
    /// Blanks the line.
    void OnDisable() override;

private:
    const char* m_Shown = nullptr;
};
