#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine
{

struct Finger;

/// Tints of an interactive widget's image by state.
struct ColorBlock
{
    Color normal = Color::White();             ///< idle
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};  ///< held down with the finger still on it
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f}; ///< not interactable
};

/// Base of the widgets a finger can press (buttons, toggles, sliders, the joystick). The
/// UiSystem routes pointers to them: a finger that goes down on an interactable, enabled
/// selectable presses it and keeps it (other fingers cannot take it) until that finger goes up.
/// A widget that is disabled, hidden or made non-interactable mid-press drops the press
/// without acting. Ownership: a component next to a RectTransform; derived classes that
/// override OnDisable must call this one.
class Selectable : public Component
{
public:
    /// True when fingers may act on it.
    bool IsInteractable() const { return m_Interactable; }
    /// Makes it interactable or not (dropping a running press when turned off).
    void SetInteractable(bool interactable);
    /// True when keys may move the focus onto it (FocusNavigator).
    bool IsFocusable() const { return m_Focusable; }
    /// Lets keys focus it or not (a display-only bar, the on-screen stick, battle buttons).
    void SetFocusable(bool focusable) { m_Focusable = focusable; }
    /// True while a finger holds it.
    bool IsHeld() const { return m_HeldBy != kNoPointer; }
    /// True while a finger holds it and is over it (the pressed look).
    bool IsPressed() const { return IsHeld() && m_PointerInside; }
    /// Tints by state.
    const ColorBlock& GetColors() const { return m_Colors; }
    /// Sets the tints.
    void SetColors(const ColorBlock& colors) { m_Colors = colors; }
    /// The tint for the current state (applied to the Image on the same object).
    Color GetTint() const;

    /// A finger went down on it (called by the UiSystem).
    void HandlePointerDown(const Finger& finger);
    /// The holding finger moved; `inside` tells whether it is over the widget.
    void HandlePointerMove(const Finger& finger, bool inside);
    /// The holding finger went up; `releasedOver` tells whether it was lifted over the widget.
    void HandlePointerUp(const Finger& finger, bool releasedOver);
    /// Drops the press without acting.
    void CancelPress();
    /// Id of the finger holding it; meaningful only while IsHeld().
    std::int32_t GetHeldBy() const { return m_HeldBy; }

    void OnDisable() override { CancelPress(); }

protected:
    /// Pressed by `finger`.
    virtual void OnPressed(const Finger& finger) { (void)finger; }
    /// The holding finger moved.
    virtual void OnDragged(const Finger& finger) { (void)finger; }
    /// Released; `releasedOver` true when lifted over the widget (a click).
    virtual void OnReleased(const Finger& finger, bool releasedOver)
    {
        (void)finger;
        (void)releasedOver;
    }
    /// The press ended without a release (disabled, hidden, made non-interactable).
    virtual void OnPressCancelled() {}

private:
    static constexpr std::int32_t kNoPointer = INT32_MIN;

    ColorBlock m_Colors;
    std::int32_t m_HeldBy = kNoPointer;
    bool m_PointerInside = false;
    bool m_Interactable = true;
    bool m_Focusable = true;
};

} // namespace engine
