#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/audio/SoundID.h"

namespace engine
{
class Button;
} // namespace engine

namespace GameFlow
{

/// The button of every screen: wraps an engine button, runs its listeners on each click (in
/// the order added) and then plays its sound through the audio manager. Listeners are
/// (object, member) pairs and are removed by the same pair; screens add theirs when enabled
/// and remove them when disabled. Ownership: a component next to the engine button; the
/// button is a weak reference.
class MenuButton : public engine::Component
{
public:
    engine::Handle<engine::Button> m_Button;      ///< the engine button clicked (authored)
    SoundID m_ButtonSound = SoundID::ButtonSound; ///< the sound of a click

    /// Adds `Method` of `target` to the click listeners.
    template <auto Method, typename T>
    void AddListener(T* target)
    {
        m_Action.Connect<Method>(target);
    }
    /// Removes `Method` of `target` from the click listeners.
    template <auto Method, typename T>
    void RemoveListener(T* target)
    {
        m_Action.Disconnect<Method>(target);
    }
    /// Adds (`listen`) or removes `Method` of `target` on the button `button` names, when it lives.
    template <auto Method, typename T>
    static void Listen(const engine::Handle<MenuButton>& button, T* target, bool listen)
    {
        if (MenuButton* b = button.Get())
        {
            listen ? b->AddListener<Method>(target) : b->RemoveListener<Method>(target);
        }
    }

    /// Clicks the engine button from code (keyboard shortcuts, bots) when it is interactable
    /// and shown; returns whether it clicked.
    bool Click();

    /// Runs the listeners, then plays the button sound.
    virtual void OnClick();

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Plays m_ButtonSound through the audio manager (when there is one).
    void PlayButtonSound();

private:
    void HandleClicked() { OnClick(); }

    engine::Signal<> m_Action;
};

} // namespace GameFlow
