/*
 * Queues injected key and pointer events and lands them as one batch at the start of a frame, then
 * derives the axis values that hold until the next batch. Each injection call first raises
 * Injected, then either appends an event to m_Queue or, for the sticks, writes straight into an
 * axis source. OnFrameBegin swaps the queue out and plays it in order through the Land methods,
 * which update the key states and the finger list and call the pointer layers before the finger
 * signals. The axes are mixed last, so they reflect whatever the batch changed.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/MathUtil.h"
#include "engine/input/PointerLayer.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

// The order of creation is the tie-break order in Mix: keyboard, gamepad, joystick. The typed raw
// pointers stay valid because the sources live on the heap and are never removed from their
// vectors.
InputSystem::InputSystem(World& world) : m_World(world)
{
    m_Keyboard = static_cast<KeyboardAxisSource*>(&AddSource(std::make_unique<KeyboardAxisSource>(*this)));
    m_Gamepad =
        static_cast<StickAxisSource*>(&AddSource(std::make_unique<StickAxisSource>(kGamepadDeadZone)));
    m_Joystick =
        static_cast<StickAxisSource*>(&AddSource(std::make_unique<StickAxisSource>(kJoystickDeadZone)));
    m_AimSources.push_back(std::make_unique<KeyboardAxisSource>(*this, KeyboardAxisSource::kAimKeys));
    auto aimStick = std::make_unique<StickAxisSource>(kGamepadDeadZone);
    // Taken before the move below, which leaves aimStick null.
    m_GamepadAim = aimStick.get();
    m_AimSources.push_back(std::move(aimStick));
    // Room for a burst of events and a hand of fingers, so steady play never reallocates.
    m_Queue.reserve(64);
    // Both buffers need the room because OnFrameBegin swaps them every frame.
    m_Landing.reserve(64);
    m_Fingers.reserve(10);
}

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Of(World& world)
{
    if (auto* input = world.FindService<InputSystem>())
    {
        return *input;
    }
    return world.EmplaceService<InputSystem>(world);
}

void InputSystem::KeyDown(Key key)
{
    Injected.Raise(InputRecord{InputRecordKind::KeyDown, key, 0, {}});
    m_Queue.push_back(Event{EventKind::KeyDown, key, 0, {}});
}

void InputSystem::KeyUp(Key key)
{
    Injected.Raise(InputRecord{InputRecordKind::KeyUp, key, 0, {}});
    m_Queue.push_back(Event{EventKind::KeyUp, key, 0, {}});
}

// The value skips the queue: it overwrites the source at once and is read at the next UpdateAxes,
// so the last of several calls between two frames wins. The push flag is sticky until then, so a
// flick out and back within one frame still counts. The whole length is tested: (0.15, 0.15) is
// about 0.21 long and passes the 0.2 dead zone.
void InputSystem::SetGamepadStick(Vector2 value)
{
    Injected.Raise(InputRecord{InputRecordKind::GamepadStick, Key::Count, 0, value});
    m_Gamepad->SetValue(value);
    // A resting stick drifts a little; only a real push says the pad is in use.
    m_StickPushed |= value.Length() > m_Gamepad->GetDeadZone();
}

// Clears only the press edge; the key still reads as held.
bool InputSystem::ConsumeKeyPress(Key key)
{
    KeyState& k = m_Keys[Index(key)];
    const bool pressed = k.pressed;
    k.pressed = false;
    return pressed;
}

void InputSystem::SetGamepadAimStick(Vector2 value)
{
    Injected.Raise(InputRecord{InputRecordKind::GamepadAimStick, Key::Count, 0, value});
    m_GamepadAim->SetValue(value);
}

void InputSystem::PointerDown(std::int32_t pointerId, Vector2 screenPixels)
{
    Injected.Raise(InputRecord{InputRecordKind::PointerDown, Key::Count, pointerId, screenPixels});
    m_Queue.push_back(Event{EventKind::PointerDown, Key::Count, pointerId, screenPixels});
}

void InputSystem::PointerMove(std::int32_t pointerId, Vector2 screenPixels)
{
    Injected.Raise(InputRecord{InputRecordKind::PointerMove, Key::Count, pointerId, screenPixels});
    m_Queue.push_back(Event{EventKind::PointerMove, Key::Count, pointerId, screenPixels});
}

void InputSystem::PointerUp(std::int32_t pointerId, Vector2 screenPixels)
{
    Injected.Raise(InputRecord{InputRecordKind::PointerUp, Key::Count, pointerId, screenPixels});
    m_Queue.push_back(Event{EventKind::PointerUp, Key::Count, pointerId, screenPixels});
}

void InputSystem::CancelAll()
{
    Injected.Raise(InputRecord{InputRecordKind::CancelAll, Key::Count, 0, {}});
    m_Queue.push_back(Event{EventKind::CancelAll, Key::Count, 0, {}});
}

// Goes through the public calls, so a replayed record raises Injected again and a connected
// recorder hears it too.
void InputSystem::Inject(const InputRecord& record)
{
    switch (record.kind)
    {
    case InputRecordKind::KeyDown:
        KeyDown(record.key);
        break;
    case InputRecordKind::KeyUp:
        KeyUp(record.key);
        break;
    case InputRecordKind::GamepadStick:
        SetGamepadStick(record.value);
        break;
    case InputRecordKind::GamepadAimStick:
        SetGamepadAimStick(record.value);
        break;
    case InputRecordKind::PointerDown:
        PointerDown(record.pointer, record.value);
        break;
    case InputRecordKind::PointerMove:
        PointerMove(record.pointer, record.value);
        break;
    case InputRecordKind::PointerUp:
        PointerUp(record.pointer, record.value);
        break;
    case InputRecordKind::CancelAll:
        CancelAll();
        break;
    }
}

// Lifts fingers newest first. Each LandPointerUp erases its finger, which ends the loop, and new
// injections from listeners only reach the queue. The id and position are passed by value, so
// erasing the record they came from does no harm. A press landed earlier in the same batch keeps
// its pressed flag.
void InputSystem::LandCancelAll()
{
    for (KeyState& k : m_Keys)
    {
        k.held = false;
    }
    while (!m_Fingers.empty())
    {
        const Finger& last = m_Fingers.back();
        LandPointerUp(last.id, last.screenPosition, true);
    }
    m_Gamepad->SetValue({});
    m_Joystick->SetValue({});
    m_GamepadAim->SetValue({});
}

float InputSystem::GetAxis(StringHash axis) const
{
    if (axis == kHorizontal)
    {
        return m_Axes.x;
    }
    if (axis == kVertical)
    {
        return m_Axes.y;
    }
    if (axis == kAimHorizontal)
    {
        return m_AimAxes.x;
    }
    if (axis == kAimVertical)
    {
        return m_AimAxes.y;
    }
    assert(false && "unknown input axis");
    return 0.0f;
}

// Appends to the movement sources only, behind the existing ones, so a new source loses ties. The
// reference survives later growth of the vector, which moves the owning pointers and not the
// sources.
AxisSource& InputSystem::AddSource(std::unique_ptr<AxisSource> source)
{
    AxisSource& ref = *source;
    m_Sources.push_back(std::move(source));
    return ref;
}

const Finger* InputSystem::FindFinger(std::int32_t id) const
{
    for (const Finger& f : m_Fingers)
    {
        if (f.id == id)
        {
            return &f;
        }
    }
    return nullptr;
}

// The pointer is good only until m_Fingers next grows or shrinks.
Finger* InputSystem::FindMutable(std::int32_t id)
{
    return const_cast<Finger*>(FindFinger(id));
}

bool InputSystem::IsOverUi(Vector2 screenPixels) const
{
    return std::any_of(m_Layers.begin(), m_Layers.end(),
                       [&](const PointerLayer* l) { return l->IsOver(screenPixels); });
}

void InputSystem::AddPointerLayer(PointerLayer& layer)
{
    // A layer listed twice would be offered every pointer twice.
    if (std::find(m_Layers.begin(), m_Layers.end(), &layer) == m_Layers.end())
    {
        m_Layers.push_back(&layer);
    }
}

void InputSystem::RemovePointerLayer(PointerLayer& layer)
{
    m_Layers.erase(std::remove(m_Layers.begin(), m_Layers.end(), &layer), m_Layers.end());
}

void InputSystem::OnFrameBegin()
{
    // Press edges last one frame, so they are cleared before the new batch sets its own.
    for (KeyState& k : m_Keys)
    {
        k.pressed = false;
    }
    for (Finger& f : m_Fingers)
    {
        f.lastScreenPosition = f.screenPosition;
    }
    // Listeners may inject more input while we land this batch; that waits for the next frame.
    m_Landing.clear();
    std::swap(m_Landing, m_Queue);
    for (const Event& e : m_Landing)
    {
        switch (e.kind)
        {
        case EventKind::KeyDown:
            // Tested before held is set: a repeated down of a key already held is no new press.
            // With |=, a down, up, down in one batch keeps the press from the first down.
            m_Keys[Index(e.key)].pressed |= !m_Keys[Index(e.key)].held;
            m_Keys[Index(e.key)].held = true;
            m_LastDevice = IsGamepadKey(e.key) ? InputDevice::Gamepad : InputDevice::Keyboard;
            break;
        case EventKind::KeyUp:
            m_Keys[Index(e.key)].held = false;
            break;
        case EventKind::PointerDown:
            if (e.pointer != kKeyPointerId)
            {
                m_LastDevice = InputDevice::Pointer;
            }
            LandPointerDown(e.pointer, e.position);
            break;
        case EventKind::PointerMove:
            LandPointerMove(e.pointer, e.position);
            break;
        case EventKind::PointerUp:
            LandPointerUp(e.pointer, e.position, false);
            break;
        case EventKind::CancelAll:
            LandCancelAll();
            break;
        }
    }
    m_Landing.clear();
    // Checked after the batch, so a stick push outranks a key or pointer landed in the same frame.
    if (m_StickPushed)
    {
        m_StickPushed = false;
        m_LastDevice = InputDevice::Gamepad;
    }
    UpdateAxes();
}

// While the layers run, the finger is not yet in m_Fingers, so FindFinger does not return it; by
// the time FingerDown is raised it does.
void InputSystem::LandPointerDown(std::int32_t id, Vector2 position)
{
    if (FindFinger(id))
    {
        // A down without an up (a lost release event): finish the old touch first.
        LandPointerUp(id, position, true);
    }
    Finger f;
    f.id = id;
    f.startScreenPosition = position;
    f.screenPosition = position;
    f.lastScreenPosition = position;
    f.startTime = m_World.Time().UnscaledTime();
    for (std::size_t i = 0; i < m_Layers.size(); ++i)
    {
        // Every layer is asked, even after one has claimed the finger, and later layers see the
        // flag set by earlier ones.
        f.startedOverUi |= m_Layers[i]->OnPointerDown(f);
    }
    m_Fingers.push_back(f);
    const Finger copy = f; // the list may grow while listeners run
    FingerDown.Raise(copy);
}

void InputSystem::LandPointerMove(std::int32_t id, Vector2 position)
{
    Finger* f = FindMutable(id);
    if (!f)
    {
        return;
    }
    f->screenPosition = position;
    // Keeps the largest distance, so a finger dragged 30 pixels out and back to 5 still has 30 and
    // cannot tap under the default limit.
    f->maxTravel = std::fmax(f->maxTravel, Vector2::Distance(position, f->startScreenPosition));
    const Finger copy = *f;
    for (std::size_t i = 0; i < m_Layers.size(); ++i)
    {
        m_Layers[i]->OnPointerMove(copy);
    }
}

void InputSystem::LandPointerUp(std::int32_t id, Vector2 position, bool cancelled)
{
    Finger* f = FindMutable(id);
    if (!f)
    {
        return;
    }
    f->lastScreenPosition = f->screenPosition;
    f->screenPosition = position;
    f->maxTravel = std::fmax(f->maxTravel, Vector2::Distance(position, f->startScreenPosition));
    f->isDown = false;
    f->cancelled = cancelled;
    const float held = m_World.Time().UnscaledTime() - f->startTime;
    // With the default limits, 0.2 seconds and 12 pixels is a tap; 0.2 seconds and 25 pixels is
    // not.
    f->isTap = !cancelled && held <= m_TouchSettings.tapMaxSeconds &&
               f->maxTravel <= m_TouchSettings.tapMaxTravelPixels;
    // Copied and erased before anyone is told, so layers and listeners no longer find the finger
    // by its id and must use the record they are handed.
    const Finger copy = *f;
    m_Fingers.erase(m_Fingers.begin() + (f - m_Fingers.data()));
    for (std::size_t i = 0; i < m_Layers.size(); ++i)
    {
        m_Layers[i]->OnPointerUp(copy);
    }
    FingerUp.Raise(copy);
    if (copy.isTap)
    {
        FingerTap.Raise(copy);
    }
}

void InputSystem::UpdateAxes()
{
    m_Axes = Mix(m_Sources);
    m_AimAxes = Mix(m_AimSources);
}

// Picks x and y independently: (1, 0) and (-0.4, 0.7) give (1, 0.7). The strict comparison keeps
// the earlier source on a tie, so 1 followed by -1 stays 1. Without sources the result is zero.
// The clamp works per axis, so a full diagonal stays (1, 1), longer than one.
Vector2 InputSystem::Mix(const std::vector<std::unique_ptr<AxisSource>>& sources)
{
    Vector2 best;
    for (const auto& source : sources)
    {
        const Vector2 v = source->Sample();
        if (std::fabs(v.x) > std::fabs(best.x))
        {
            best.x = v.x;
        }
        if (std::fabs(v.y) > std::fabs(best.y))
        {
            best.y = v.y;
        }
    }
    return {math::Clamp(best.x, -1.0f, 1.0f), math::Clamp(best.y, -1.0f, 1.0f)};
}

} // namespace engine
