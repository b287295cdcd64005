/*
 * Keeps one focused widget inside a scope subtree and moves it with keys, pad and stick. SetScope
 * picks the subtree and restores or chooses the focus; after that OnFrameBegin drives it,
 * replacing a focus that no longer qualifies before reading input. Arrow input goes to Move, or to
 * Adjust on sliders and toggles, while an activating key merely stores a request that a caller
 * collects with TakePressRequest before the next frame begins. The stored focus can go stale, so
 * readers go through GetFocused, which tests it again.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Cap on the screens whose focus is kept; SetScope drops the front entry to make room.
constexpr std::size_t kRememberedScreens = 16;

// Walks depth first, parents before children, so the list follows hierarchy order and its front is
// the default focus. An inactive object hides its whole subtree.
void Collect(const SceneObject& object, std::vector<Selectable*>& out)
{
    if (!object.IsActiveSelf())
    {
        return;
    }
    for (const auto& c : object.GetComponents())
    {
        // The same widget tests as in CanFocus; if the two drifted apart, FirstFocus could choose
        // a widget that GetFocused then rejects.
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled() &&
                                                          s->IsInteractable() && s->IsFocusable() &&
                                                          s->GetComponent<RectTransform>())
        {
            out.push_back(s);
            break;
        }
    }
    for (const Transform* child : object.GetTransform().GetChildren())
    {
        Collect(child->GetSceneObject(), out);
    }
}

// The root counts as lying under itself, so a widget on the scope object can take the focus.
bool IsUnder(const SceneObject& object, const SceneObject& root)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
    {
        if (&t->GetSceneObject() == &root)
        {
            return true;
        }
    }
    return false;
}

// How far `to` lies from `from` going `direction` (a unit axis), or a negative number when it
// does not lie that way at all: the distance between the centres along the way, plus a sideways
// miss (the gap between the two across the way) three times and half the sideways offset of the
// centres, so a widget in line beats a nearer one off to the side.
float Cost(const Rect& from, const Rect& to, Vector2 direction)
{
    const Vector2 d = to.Center() - from.Center();
    const bool horizontal = direction.x != 0.0f;
    const float ahead = horizontal ? d.x * direction.x : d.y * direction.y;
    // Centres level with each other, within half a pixel, do not count as ahead; Move skips the
    // negative result.
    if (ahead <= 0.5f)
    {
        return -1.0f;
    }
    const float sideFromLo = horizontal ? from.y : from.x;
    const float sideFromHi = sideFromLo + (horizontal ? from.height : from.width);
    const float sideToLo = horizontal ? to.y : to.x;
    const float sideToHi = sideToLo + (horizontal ? to.height : to.width);
    const float miss = std::max({0.0f, sideToLo - sideFromHi, sideFromLo - sideToHi});
    const float offset = std::fabs(horizontal ? d.y : d.x);
    return ahead + 3.0f * miss + 0.5f * offset;
}

Rect ScreenRectOf(const Selectable& s)
{
    const auto* rect = s.GetComponent<RectTransform>();
    return rect ? rect->GetScreenRect() : Rect{};
}

} // namespace

FocusNavigator::FocusNavigator(World& world) : m_World(world)
{
    m_Memory.reserve(kRememberedScreens);
    m_Scratch.reserve(32);
}

FocusNavigator& FocusNavigator::Of(World& world)
{
    if (auto* nav = world.FindService<FocusNavigator>())
    {
        return *nav;
    }
    UiSystem::Of(world);
    return world.EmplaceService<FocusNavigator>(world);
}

void FocusNavigator::SetScope(SceneObject* root, Selectable* preferred)
{
    SceneObject* old = m_Scope.Get();
    if (old == root)
    {
        // Setting the same scope again keeps the current focus; a new preference counts only while
        // nothing is focused.
        if (preferred && !m_Focused)
        {
            m_Preferred = preferred;
        }
        return;
    }
    if (old && m_Focused)
    {
        // Remembered per screen, so going back to a screen brings the focus back where it was.
        std::erase_if(m_Memory, [old](const Remembered& r) { return !r.scope || r.scope.Get() == old; });
        if (m_Memory.size() >= kRememberedScreens)
        {
            // Leaving a screen again moves its entry to the back, so the front one was left
            // longest ago.
            m_Memory.erase(m_Memory.begin());
        }
        m_Memory.push_back(Remembered{old, m_Focused});
    }
    m_Scope = root;
    m_Preferred = preferred;
    m_Focused.Reset();
    for (const Remembered& r : m_Memory)
    {
        // Without the test of root, a null scope would match entries whose screen is gone.
        if (root && r.scope.Get() == root)
        {
            m_Focused = r.focus;
        }
    }
    // Chosen at once when the screen is already up, so whoever looks before the next frame (a
    // script's dump) sees where the ring is; else the next frame begins by choosing.
    if (!GetFocused())
    {
        m_Focused = FirstFocus();
    }
}

bool FocusNavigator::CanFocus(const Selectable& s) const
{
    const SceneObject* scope = m_Scope.Get();
    return scope && scope->IsActiveInHierarchy() && s.IsActiveAndEnabled() && s.IsInteractable() &&
           s.IsFocusable() && s.GetComponent<RectTransform>() && IsUnder(s.GetSceneObject(), *scope);
}

void FocusNavigator::CollectFocusable(std::vector<Selectable*>& out) const
{
    out.clear();
    const SceneObject* scope = m_Scope.Get();
    if (scope && scope->IsActiveInHierarchy())
    {
        Collect(*scope, out);
    }
}

// Tests the widget on each call, so one that was disabled or moved out of the scope reads as null
// even while m_Focused still refers to it.
Selectable* FocusNavigator::GetFocused() const
{
    Selectable* s = m_Focused.Get();
    return s && CanFocus(*s) ? s : nullptr;
}

bool FocusNavigator::Focus(Selectable& selectable)
{
    if (!CanFocus(selectable))
    {
        return false;
    }
    m_Focused = &selectable;
    return true;
}

// Returns a choice without focusing it. It may overwrite m_Scratch, so it must not be called while
// that list is being walked.
Selectable* FocusNavigator::FirstFocus()
{
    if (Selectable* preferred = m_Preferred.Get(); preferred && CanFocus(*preferred))
    {
        return preferred;
    }
    CollectFocusable(m_Scratch);
    return m_Scratch.empty() ? nullptr : m_Scratch.front();
}

bool FocusNavigator::Move(Vector2 direction)
{
    Selectable* from = GetFocused();
    // With no focus yet, the first push just brings it up and moves no further.
    if (!from)
    {
        Selectable* first = FirstFocus();
        m_Focused = first;
        return first != nullptr;
    }
    // Snaps to the stronger axis: (0.6, -0.7) becomes (0, -1), and equal parts go sideways.
    const Vector2 axis = std::fabs(direction.x) >= std::fabs(direction.y)
                             ? Vector2{direction.x > 0.0f ? 1.0f : -1.0f, 0.0f}
                             : Vector2{0.0f, direction.y > 0.0f ? 1.0f : -1.0f};
    const Rect origin = ScreenRectOf(*from);
    CollectFocusable(m_Scratch);
    Selectable* best = nullptr;
    float bestCost = 0.0f;
    for (Selectable* candidate : m_Scratch)
    {
        if (candidate == from)
        {
            continue;
        }
        const float cost = Cost(origin, ScreenRectOf(*candidate), axis);
        // The strict comparison leaves a tie with the widget that comes first in the hierarchy.
        if (cost >= 0.0f && (!best || cost < bestCost))
        {
            best = candidate;
            bestCost = cost;
        }
    }
    if (best)
    {
        m_Focused = best;
    }
    return best != nullptr;
}

bool FocusNavigator::Adjust(int steps)
{
    Selectable* focused = GetFocused();
    if (auto* slider = dynamic_cast<Slider*>(focused))
    {
        // A slider from 0 to 5 moves by 0.5 a step, or by 1 with whole numbers.
        const float step = slider->GetWholeNumbers() ? 1.0f : (slider->GetMax() - slider->GetMin()) * 0.1f;
        slider->SetValue(slider->GetValue() + step * static_cast<float>(steps));
        return true;
    }
    if (auto* toggle = dynamic_cast<Toggle*>(focused))
    {
        // The sign sets the state rather than flipping it, so pressing right twice leaves the
        // toggle on.
        toggle->SetIsOn(steps > 0);
        return true;
    }
    return false;
}

void FocusNavigator::RequestPress(Selectable& selectable)
{
    // The first request holds until it is taken or the next frame begins; later ones are dropped.
    if (!m_Request)
    {
        m_Request = &selectable;
    }
}

Selectable* FocusNavigator::TakePressRequest()
{
    Selectable* s = m_Request.Get();
    // Cleared on reading, so one request cannot press twice.
    m_Request.Reset();
    return s;
}

bool FocusNavigator::IsRingShown() const
{
    const InputSystem* input = m_World.FindService<InputSystem>();
    return input && input->LastDevice() != InputDevice::Pointer && GetFocused() != nullptr;
}

// Gives one move per push: after a push the stick must fall below kStickRelease before it counts
// again. The gap up to kStickPush keeps a stick trembling at one threshold from repeating moves.
// `direction` is written only on true.
bool FocusNavigator::ReadStick(InputSystem& input, Vector2& direction)
{
    const Vector2 v = input.Gamepad().Sample();
    const float length = v.Length();
    if (length < kStickRelease)
    {
        m_StickLatched = false;
        return false;
    }
    if (m_StickLatched || length < kStickPush)
    {
        return false;
    }
    m_StickLatched = true;
    direction = v;
    return true;
}

void FocusNavigator::ReadKeys(InputSystem& input)
{
    struct Way
    {
        Key keys[3];
        Vector2 direction;
    };
    static constexpr Way kWays[] = {
        {{Key::Up, Key::W, Key::PadUp}, {0.0f, 1.0f}},
        {{Key::Down, Key::S, Key::PadDown}, {0.0f, -1.0f}},
        {{Key::Left, Key::A, Key::PadLeft}, {-1.0f, 0.0f}},
        {{Key::Right, Key::D, Key::PadRight}, {1.0f, 0.0f}},
    };
    const Selectable* focused = GetFocused();
    const bool adjustable = dynamic_cast<const Slider*>(focused) || dynamic_cast<const Toggle*>(focused);
    for (const Way& way : kWays)
    {
        bool pressed = false;
        for (Key key : way.keys)
        {
            // No short circuit here: all three keys are consumed, so Up and W pressed in the same
            // frame make one move and leave nothing behind.
            pressed |= input.ConsumeKeyPress(key);
        }
        if (!pressed)
        {
            continue;
        }
        // Sideways keys change the value of a slider or toggle, so with keys the focus leaves it
        // up or down.
        if (adjustable && way.direction.x != 0.0f)
        {
            Adjust(way.direction.x > 0.0f ? 1 : -1);
        }
        else
        {
            Move(way.direction);
        }
    }
    Vector2 stick;
    if (ReadStick(input, stick))
    {
        Move(stick);
    }
    bool activate = false;
    for (Key key : {Key::Enter, Key::Space, Key::PadA})
    {
        activate |= input.ConsumeKeyPress(key);
    }
    // A slider has no press: a finger on its middle would set it to half.
    Selectable* target = GetFocused();
    // The focus is read after the moves, so an arrow and Enter in the same frame press the widget
    // just reached.
    if (activate && target && !dynamic_cast<Slider*>(target))
    {
        RequestPress(*target);
    }
}

void FocusNavigator::OnFrameBegin()
{
    m_Request.Reset();
    // Without a scope no key is consumed here, which leaves them to other readers.
    if (!m_Scope)
    {
        m_StickLatched = true; // a stick held into a menu waits to be let go first
        return;
    }
    if (!GetFocused())
    {
        m_Focused = FirstFocus();
    }
    if (m_Focused)
    {
        ReadKeys(*m_World.FindService<InputSystem>());
    }
}

} // namespace engine
