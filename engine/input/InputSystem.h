#pragma once

#include "engine/core/Signal.h"
#include "engine/core/StringHash.h"
#include "engine/core/Vector2.h"
#include "engine/input/AxisSource.h"
#include "engine/input/Finger.h"
#include "engine/input/InputRecord.h"
#include "engine/input/Key.h"
#include "engine/scene/WorldService.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class PointerLayer;
class World;

/// What the player used last: the focus ring, the on-screen stick and the hints follow it.
enum class InputDevice : std::uint8_t
{
    Keyboard, ///< a key (the default: a desktop player has a keyboard)
    Gamepad,  ///< a pad button or the pad's stick
    Pointer,  ///< the mouse or a touch
};

/// Thresholds that tell a tap from a drag or a hold.
struct TouchSettings
{
    float tapMaxSeconds = 0.25f;      ///< a tap lifts within this many real seconds of going down
    float tapMaxTravelPixels = 20.0f; ///< and never strays farther than this from where it went down
};

/// Keys, axes and touches of one world. Everything that produces input — the desktop front
/// end, headless tests, the autoplay bot — uses the same injection calls below; nothing reads
/// devices directly. Injected events queue up and land at the start of the next frame
/// (OnFrameBegin), so every component sees one consistent state for the whole frame:
///
///   keys      KeyDown / KeyUp (edges are kept, so a press and release between two frames
///             still counts as pressed this frame)
///   sticks    SetGamepadStick, VirtualJoystick().SetValue, or any source added with AddSource
///   pointers  PointerDown / PointerMove / PointerUp with a pointer id and screen pixels
///             (origin bottom-left, y up); the mouse is pointer kMousePointerId while a button
///             is held
///
/// Axes: "Horizontal" and "Vertical" in [-1, 1] move; "AimHorizontal" and "AimVertical" in
/// [-1, 1] aim (the gamepad's right stick and the keys I/J/K/L). Each source applies its own
/// dead zone; per axis, the source with the largest magnitude wins (ties go to the earlier
/// source), so a resting stick never dampens a held key and two sources never add up beyond
/// full deflection.
///
/// Touches: each pointer is first offered to the pointer layers (the UI); then FingerDown is
/// raised. On release FingerUp is raised, then FingerTap when the touch was short and still
/// (TouchSettings).
///
/// Devices: as events land, LastDevice() follows what made them — a key (Keyboard), a pad
/// button or a stick push past its dead zone (Gamepad), a pointer going down (Pointer) —
/// except presses made for a key (pointer kKeyPointerId), which are the key's. A key press can
/// be taken (ConsumeKeyPress) so that one press acts once: the menus take theirs before the
/// battle looks. Ownership: a world service; it owns its axis sources and finger records, not
/// its pointer layers.
class InputSystem : public WorldService
{
public:
    static constexpr StringHash kHorizontal{"Horizontal"}; ///< the left/right axis
    static constexpr StringHash kVertical{"Vertical"};     ///< the down/up axis
    static constexpr StringHash kAimHorizontal{"AimHorizontal"}; ///< the aim's left/right axis
    static constexpr StringHash kAimVertical{"AimVertical"};     ///< the aim's down/up axis
    static constexpr std::int32_t kMousePointerId = -1;    ///< pointer id the desktop uses for the mouse
    static constexpr std::int32_t kKeyPointerId = -2;      ///< pointer id of presses made for a key
    static constexpr float kGamepadDeadZone = 0.2f;        ///< default dead zone of the gamepad stick
    static constexpr float kJoystickDeadZone = 0.1f;       ///< default dead zone of the on-screen joystick

    /// Creates the input of `world` with the keyboard, gamepad and on-screen joystick sources.
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The input of `world`, added on first use.
    static InputSystem& Of(World& world);

    // --- injection ---------------------------------------------------------------------------
    /// A key went down.
    void KeyDown(Key key);
    /// A key went up.
    void KeyUp(Key key);
    /// Sets the gamepad's left stick (x right, y up, each in [-1, 1]); applies from the next frame.
    void SetGamepadStick(Vector2 value);
    /// Sets the gamepad's right stick, the aim (x right, y up, each in [-1, 1]); applies from the
    /// next frame.
    void SetGamepadAimStick(Vector2 value);
    /// A pointer went down at `screenPixels`.
    void PointerDown(std::int32_t pointerId, Vector2 screenPixels);
    /// A pointer that is down moved to `screenPixels` (ignored for a pointer that is not down).
    void PointerMove(std::int32_t pointerId, Vector2 screenPixels);
    /// A pointer went up at `screenPixels` (ignored for a pointer that is not down).
    void PointerUp(std::int32_t pointerId, Vector2 screenPixels);
    /// Lifts every pointer and key and centres the sticks, without taps or clicks (focus lost,
    /// window hidden); lands in order with the other queued events.
    void CancelAll();
    /// Makes the injection call `record` describes (a replayer's way in).
    void Inject(const InputRecord& record);
    /// Raised by every injection call above, as it is made (a recorder's way to hear them all).
    Signal<const InputRecord&> Injected;

    // --- axes --------------------------------------------------------------------------------
    /// The value of axis `axis` this frame, in [-1, 1]; 0 (and an assert) for an unknown name.
    float GetAxis(StringHash axis) const;
    /// Both movement axes this frame: x = Horizontal, y = Vertical.
    Vector2 GetMoveAxes() const { return m_Axes; }
    /// Both aim axes this frame: x = AimHorizontal, y = AimVertical.
    Vector2 GetAimAxes() const { return m_AimAxes; }
    /// The keyboard source.
    KeyboardAxisSource& Keyboard() { return *m_Keyboard; }
    /// The gamepad stick source (dead zone kGamepadDeadZone).
    StickAxisSource& Gamepad() { return *m_Gamepad; }
    /// The on-screen joystick source (dead zone kJoystickDeadZone), fed by the UI joystick.
    StickAxisSource& VirtualJoystick() { return *m_Joystick; }
    /// Adds another source (a second pad, a scripted driver); returns it.
    AxisSource& AddSource(std::unique_ptr<AxisSource> source);
    /// The gamepad's right stick source, the aim (dead zone kGamepadDeadZone).
    StickAxisSource& GamepadAim() { return *m_GamepadAim; }

    // --- keys --------------------------------------------------------------------------------
    /// True while `key` is held (as of this frame).
    bool IsKeyDown(Key key) const { return m_Keys[Index(key)].held; }
    /// True when `key` went down since the previous frame (and nobody took the press).
    bool WasKeyPressed(Key key) const { return m_Keys[Index(key)].pressed; }
    /// Takes this frame's press of `key`: true when it went down (and was not taken yet);
    /// afterwards WasKeyPressed reads false for the rest of the frame.
    bool ConsumeKeyPress(Key key);
    /// The device the latest landed event came from.
    InputDevice LastDevice() const { return m_LastDevice; }

    // --- touches -----------------------------------------------------------------------------
    /// Raised when a finger goes down (after the UI has seen it).
    Signal<const Finger&> FingerDown;
    /// Raised when a finger goes up.
    Signal<const Finger&> FingerUp;
    /// Raised after FingerUp for a touch that was short and still.
    Signal<const Finger&> FingerTap;

    /// The fingers that are down, in the order they went down.
    const std::vector<Finger>& GetFingers() const { return m_Fingers; }
    /// The finger with pointer id `id` if it is down, else null.
    const Finger* FindFinger(std::int32_t id) const;
    /// Tap thresholds.
    TouchSettings& GetTouchSettings() { return m_TouchSettings; }
    /// True when a pointer layer (the UI) has an element at `screenPixels`.
    bool IsOverUi(Vector2 screenPixels) const;

    /// Adds a pointer layer; pointers are offered to layers in the order they were added.
    void AddPointerLayer(PointerLayer& layer);
    /// Removes a pointer layer (nothing when absent).
    void RemovePointerLayer(PointerLayer& layer);

    /// Lands the queued events: keys, pointers (layers, then notices), then the axes.
    void OnFrameBegin() override;

private:
    enum class EventKind : std::uint8_t
    {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        CancelAll,
    };
    struct Event
    {
        EventKind kind;
        Key key;
        std::int32_t pointer;
        Vector2 position;
    };
    struct KeyState
    {
        bool held = false;
        bool pressed = false;
    };

    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    Finger* FindMutable(std::int32_t id);
    void LandPointerDown(std::int32_t id, Vector2 position);
    void LandPointerMove(std::int32_t id, Vector2 position);
    void LandPointerUp(std::int32_t id, Vector2 position, bool cancelled);
    void LandCancelAll();
    void UpdateAxes();
    static Vector2 Mix(const std::vector<std::unique_ptr<AxisSource>>& sources);

    World& m_World;
    std::vector<std::unique_ptr<AxisSource>> m_Sources;
    KeyboardAxisSource* m_Keyboard = nullptr;
    StickAxisSource* m_Gamepad = nullptr;
    StickAxisSource* m_Joystick = nullptr;
    std::vector<std::unique_ptr<AxisSource>> m_AimSources;
    StickAxisSource* m_GamepadAim = nullptr;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> m_Keys{};
    std::vector<Event> m_Queue;
    std::vector<Event> m_Landing;
    std::vector<Finger> m_Fingers;
    std::vector<PointerLayer*> m_Layers;
    TouchSettings m_TouchSettings;
    Vector2 m_Axes;
    InputDevice m_LastDevice = InputDevice::Keyboard;
    bool m_StickPushed = false;
    Vector2 m_AimAxes;
};

} // namespace engine
