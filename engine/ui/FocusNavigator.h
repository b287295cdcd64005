#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/scene/WorldService.h"

#include <vector>

namespace engine
{

class InputSystem;
class SceneObject;
class Selectable;
class World;

/// Keyboard and gamepad focus over one screen's widgets. The scope is the root of the screen
/// that takes keys (the topmost menu or popup; none in battle, where the arrows steer). Inside
/// it every shown, enabled, interactable and focusable Selectable can hold the focus; the
/// focus starts on the screen's preferred widget (else the first in hierarchy order), comes
/// back to where it was when a screen is shown again, and moves on when its widget goes.
///
/// Keys, read as each frame begins (after the input lands), each press taken so nothing else
/// acts on it: the arrows, WASD, the d-pad and the pad's left stick move the focus to the
/// nearest widget that way (spatial navigation: the widget ahead, preferring the ones in line
/// with the focus); left and right change a focused slider by a tenth of its range (one step
/// with whole numbers) and turn a focused switch off and on; Enter, Space and the pad's A ask
/// for the focused widget to be pressed. A press is only asked for, never made here: the
/// driver of the session (the window, a script) takes the request after the frame and presses
/// like a finger (FingerPress), so a recorded session holds the press itself and a replay does
/// not press twice. Requests live until the next frame begins.
///
/// The focus ring shows while the focus exists and the last input came from keys or a pad;
/// using the mouse or a touch hides it until the next key. Ownership: a world service; it
/// holds the scope, the focus and the request as weak handles.
class FocusNavigator : public WorldService
{
public:
    /// Pad stick deflection that moves the focus once (it must fall below kStickRelease first).
    static constexpr float kStickPush = 0.6f;
    /// Pad stick deflection below which the stick may move the focus again.
    static constexpr float kStickRelease = 0.3f;

    /// Creates the focus of `world` (its UI and input first, so the input lands before this looks).
    explicit FocusNavigator(World& world);

    /// The focus of `world`, added (after its UI) on first use.
    static FocusNavigator& Of(World& world);

    /// The screen whose widgets take the focus (null: keys move nothing); `preferred` is where
    /// the focus starts the first time (null: the first focusable widget).
    void SetScope(SceneObject* root, Selectable* preferred = nullptr);
    /// The scope's root, or null.
    SceneObject* GetScope() const { return m_Scope.Get(); }
    /// The focused widget (null when there is none that may hold it).
    Selectable* GetFocused() const;
    /// Focuses `selectable` when it may hold the focus; returns whether it did.
    bool Focus(Selectable& selectable);
    /// Moves the focus to the nearest widget in `direction` (x right, y up); false when none.
    bool Move(Vector2 direction);
    /// Changes the focused slider by `steps` tenths (whole steps with whole numbers) or turns
    /// the focused switch on (steps > 0) or off; false when the focus is neither.
    bool Adjust(int steps);
    /// Asks for `selectable` to be pressed like a finger after this frame (the first request
    /// of a frame wins).
    void RequestPress(Selectable& selectable);
    /// Takes the press asked for this frame (null when none); the caller presses it.
    Selectable* TakePressRequest();
    /// True when the focus ring is to be drawn (a focus, and keys or a pad used last).
    bool IsRingShown() const;
    /// out-param: the widgets of the scope that may hold the focus, in hierarchy order.
    void CollectFocusable(std::vector<Selectable*>& out) const;
    /// True when `selectable` lies in the scope and may hold the focus.
    bool CanFocus(const Selectable& selectable) const;

    void OnFrameBegin() override;

private:
    struct Remembered
    {
        Handle<SceneObject> scope;
        Handle<Selectable> focus;
    };

    Selectable* FirstFocus();
    void ReadKeys(InputSystem& input);
    bool ReadStick(InputSystem& input, Vector2& direction);

    World& m_World;
    Handle<SceneObject> m_Scope;
    Handle<Selectable> m_Focused;
    Handle<Selectable> m_Preferred;
    Handle<Selectable> m_Request;
    std::vector<Remembered> m_Memory;
    mutable std::vector<Selectable*> m_Scratch;
    bool m_StickLatched = false;
};

} // namespace engine
