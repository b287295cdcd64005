#pragma once

#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"

namespace engine
{
class SceneObject;
struct Finger;
} // namespace engine

/// The joystick hint: it hides itself (and its looping animation) one second after the first
/// touch that starts outside the on-screen controls, for the rest of the scene's life. Touches
/// that start on controls are ignored. It stores nothing. Ownership: a component of the hint
/// object; the animation object is a weak reference.
class TutorialUI : public engine::Component
{
public:
    engine::Handle<engine::SceneObject> InfinityTutorialGO; ///< the looping hint animation (authored)

    /// Subscribes to the finger-down notice.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// Deactivates the animation object and this component's own object.
    void DisableJoystickTutorial();

    static constexpr engine::StringHash kDisableJoystickTutorial{
        "DisableJoystickTutorial"};           ///< name of the delayed call
    static constexpr float kHideDelay = 1.0f; ///< seconds from the touch to hiding

private:
    void OnFingerDown(const engine::Finger& finger);
};
