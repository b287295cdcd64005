#pragma once

#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Component.h"

namespace engine
{
class SceneObject;
class TextLabel;
struct Finger;
} // namespace engine

/// The movement hint above the on-screen stick. Its words name the device in use — "DRAG THE
/// STICK TO RUN" for the mouse or a touch, "WASD / ARROW KEYS TO RUN" for the keyboard, "LEFT
/// STICK TO RUN" for a pad — and change when the player switches. It is dismissed by the
/// player's first movement (from any device) or by a touch that starts outside the on-screen
/// controls (touches on controls are ignored), and hides one second later together with its
/// looping animation. Once dismissed it stays dismissed: the save manager keeps the flag, and a
/// later battle or launch never shows it again. Ownership: a component of the hint object; the
/// animation and the label are weak references.
class TutorialUI : public engine::Component
{
public:
    engine::Handle<engine::SceneObject> InfinityTutorialGO; ///< the looping hint animation (authored)
    engine::Handle<engine::TextLabel> m_HintText;           ///< the hint's words

    /// Subscribes to the finger-down notice; a hint dismissed before hides at once.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// Follows the device in use and dismisses the hint on the first movement.
    void Update() override;
    /// Deactivates the animation object and this component's own object.
    void DisableJoystickTutorial();

    /// The words for `device`.
    static const char* TextFor(engine::InputDevice device);

    static constexpr engine::StringHash kDisableJoystickTutorial{
        "DisableJoystickTutorial"};           ///< name of the delayed call
    static constexpr float kHideDelay = 1.0f; ///< seconds from the touch to hiding

private:
    void OnFingerDown(const engine::Finger& finger);
    void Dismiss();
    void ShowTextFor(engine::InputDevice device);

    engine::InputDevice m_Shown = engine::InputDevice::Keyboard;
    bool m_HasText = false;
    bool m_Dismissed = false;
};
