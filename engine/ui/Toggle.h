#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine
{

class SceneObject;

/// An on/off switch: a click flips it. The check mark object (if set) is shown exactly while it
/// is on. Ownership: a component; the check mark is a weak reference.
class Toggle : public Selectable
{
public:
    /// Raised with the new state whenever the state changes through SetIsOn or a click.
    Signal<bool> ValueChanged;

    /// True when on.
    bool IsOn() const { return m_IsOn; }
    /// Sets the state; raises ValueChanged when it changes.
    void SetIsOn(bool on);
    /// Sets the state without raising ValueChanged (a settings screen filling in saved values).
    void SetIsOnWithoutNotify(bool on);
    /// The object shown while on (none hides nothing).
    void SetCheckmark(SceneObject* checkmark);

protected:
    void OnReleased(const Finger& finger, bool releasedOver) override;

private:
    void ShowCheckmark();

    Handle<SceneObject> m_Checkmark;
    bool m_IsOn = true;
};

} // namespace engine
