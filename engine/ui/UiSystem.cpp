/*
 * Connects the registered canvases with pointer input and drawing. Canvases are sorted again on
 * each walk: BuildDrawList goes through them back to front to flatten widgets into draw items, and
 * Raycast goes front to back to find what lies under a point. A finger that presses a selectable
 * is recorded in m_Captures, so its later moves and its release reach that widget wherever the
 * finger is. The system joins the input system as a pointer layer on construction and leaves it in
 * OnShutdown, which the destructor also calls.
 */
#include "engine/ui/UiSystem.h"

#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>

namespace engine
{

namespace
{

constexpr Color Multiply(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// One active component is enough: either a Graphic that is a raycast target or a Selectable, so a
// selectable can be hit without any graphic of its own.
bool IsPointerTarget(const SceneObject& object)
{
    for (const auto& c : object.GetComponents())
    {
        if (!c->IsActiveAndEnabled())
        {
            continue;
        }
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->IsRaycastTarget())
        {
            return true;
        }
        if (dynamic_cast<const Selectable*>(c.get()))
        {
            return true;
        }
    }
    return false;
}

// Climbs from the hit object through its parents, so a press on a button's icon reaches the
// button. Selectables that are not active and enabled are passed over in favour of one further up.
Selectable* LiveSelectableAtOrAbove(const SceneObject& object)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
    {
        for (const auto& c : t->GetSceneObject().GetComponents())
        {
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled())
            {
                return s;
            }
        }
        // The canvas object's own components are searched before the climb stops; selectables
        // above it are out of reach.
        if (t->GetSceneObject().GetComponent<Canvas>())
        {
            break;
        }
    }
    return nullptr;
}

} // namespace

UiSystem::UiSystem(World& world) : m_World(world), m_Input(&InputSystem::Of(world))
{
    m_Input->AddPointerLayer(*this);
    m_Captures.reserve(10);
}

UiSystem::~UiSystem()
{
    OnShutdown();
}

void UiSystem::OnShutdown()
{
    if (m_Input)
    {
        m_Input->RemovePointerLayer(*this);
        // Cleared so that the destructor's call does nothing after an earlier shutdown.
        m_Input = nullptr;
    }
}

UiSystem& UiSystem::Of(World& world)
{
    if (auto* ui = world.FindService<UiSystem>())
    {
        return *ui;
    }
    return world.EmplaceService<UiSystem>(world);
}

void UiSystem::RegisterCanvas(Canvas& canvas)
{
    // A second entry would make the canvas be drawn twice.
    if (std::find(m_Registered.begin(), m_Registered.end(), &canvas) == m_Registered.end())
    {
        m_Registered.push_back(&canvas);
    }
}

void UiSystem::UnregisterCanvas(Canvas& canvas)
{
    m_Registered.erase(std::remove(m_Registered.begin(), m_Registered.end(), &canvas), m_Registered.end());
}

void UiSystem::SortCanvases() const
{
    // Sorting orders can change at any time, so the order is refreshed on every walk; it is a
    // handful of canvases and the scratch vector keeps its capacity.
    m_Sorted.assign(m_Registered.begin(), m_Registered.end());
    // Insertion sort: stable like std::stable_sort but without its temporary buffer, which
    // would be a heap allocation on every frame.
    for (std::size_t i = 1; i < m_Sorted.size(); ++i)
    {
        Canvas* c = m_Sorted[i];
        std::size_t j = i;
        // The strict comparison keeps equal orders in registration order: canvases A, B, C with
        // orders 1, 0, 1 become B, A, C.
        while (j > 0 && m_Sorted[j - 1]->GetSortingOrder() > c->GetSortingOrder())
        {
            m_Sorted[j] = m_Sorted[j - 1];
            --j;
        }
        m_Sorted[j] = c;
    }
}

// The reference leads to the shared scratch vector, which the next call rewrites.
const std::vector<Canvas*>& UiSystem::GetCanvases() const
{
    SortCanvases();
    return m_Sorted;
}

void UiSystem::BuildDrawList(std::vector<UiDrawItem>& out) const
{
    out.clear();
    for (const Canvas* canvas : GetCanvases())
    {
        const float factor = canvas->GetScaleFactor();
        ForEachElement(*canvas,
                       [&](const SceneObject& object, const UiLayout& layout, int depth)
                       {
                           const Selectable* selectable = object.GetComponent<Selectable>();
                           const Rect screen = layout.CanvasRect().Scaled(factor);
                           for (const auto& c : object.GetComponents())
                           {
                               if (!c->IsActiveAndEnabled() || c->IsPendingDestroy())
                               {
                                   continue;
                               }
                               UiDrawItem item;
                               item.screenRect = screen;
                               item.pixelsPerUnit = factor * layout.scale.y;
                               item.selectable = selectable;
                               item.canvas = canvas;
                               item.depth = depth;
                               if (const auto* image = dynamic_cast<const Image*>(c.get()))
                               {
                                   item.kind = UiDrawKind::Image;
                                   item.image = image;
                                   // Only images take the state tint; text keeps its own colour.
                                   // With the default ColorBlock, a disabled widget's image is
                                   // left with 0.78 of its colour channels and half its alpha.
                                   item.color = selectable
                                                    ? Multiply(image->GetColor(), selectable->GetTint())
                                                    : image->GetColor();
                                   out.push_back(item);
                               }
                               else if (const auto* text = dynamic_cast<const TextLabel*>(c.get()))
                               {
                                   item.kind = UiDrawKind::Text;
                                   item.text = text;
                                   item.color = text->GetColor();
                                   out.push_back(item);
                               }
                           }
                       });
    }
    AddFocusRing(out);
}

// Each lookup falls back to null, so without a navigator, a visible ring, a focused widget, its
// rectangle or its canvas, the list stays as it was.
void UiSystem::AddFocusRing(std::vector<UiDrawItem>& out) const
{
    const FocusNavigator* nav = m_World.FindService<FocusNavigator>();
    const Selectable* focused = nav && nav->IsRingShown() ? nav->GetFocused() : nullptr;
    const auto* rect = focused ? focused->GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas)
    {
        return;
    }
    UiDrawItem ring;
    ring.kind = UiDrawKind::FocusRing;
    ring.screenRect = rect->GetScreenRect();
    ring.color = Color::White();
    ring.pixelsPerUnit = canvas->GetScaleFactor();
    ring.selectable = focused;
    ring.canvas = canvas;
    out.push_back(ring);
}

UiHit UiSystem::Raycast(Vector2 screenPixels) const
{
    const std::vector<Canvas*>& canvases = GetCanvases();
    // Goes from the highest sorting order down and returns at the first canvas with a hit, so that
    // canvas hides the ones behind it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        const Canvas& canvas = **it;
        if (!canvas.BlocksPointers())
        {
            continue;
        }
        const float factor = canvas.GetScaleFactor();
        const SceneObject* top = nullptr;
        ForEachElement(canvas,
                       [&](const SceneObject& object, const UiLayout& layout, int)
                       {
                           if (layout.CanvasRect().Scaled(factor).Contains(screenPixels) &&
                               IsPointerTarget(object))
                           {
                               top = &object; // later in draw order is on top
                           }
                       });
        if (top)
        {
            UiHit hit;
            hit.element = top->GetComponent<RectTransform>();
            // May be null while element is set: a plain graphic still counts as UI under the
            // point.
            hit.selectable = LiveSelectableAtOrAbove(*top);
            return hit;
        }
    }
    return {};
}

// Callers must accept null, both for a pointer without a capture and for a handle that no longer
// leads to a widget.
Selectable* UiSystem::CapturedBy(std::int32_t pointer) const
{
    for (const Capture& c : m_Captures)
    {
        if (c.pointer == pointer)
        {
            return c.selectable.Get();
        }
    }
    return nullptr;
}

bool UiSystem::OnPointerDown(const Finger& finger)
{
    const UiHit hit = Raycast(finger.screenPosition);
    if (!hit.element)
    {
        return false;
    }
    if (hit.selectable && !hit.selectable->IsHeld() && hit.selectable->IsInteractable())
    {
        hit.selectable->HandlePointerDown(finger);
        // HandlePointerDown can decline the press, and OnPressed may already have cancelled it, so
        // a capture is recorded only when the hold is in place.
        if (hit.selectable->IsHeld())
        {
            m_Captures.push_back(Capture{finger.id, hit.selectable});
        }
    }
    // A hit on a plain graphic, or on a selectable that is held or not interactable, also returns
    // true.
    return true;
}

void UiSystem::OnPointerMove(const Finger& finger)
{
    if (Selectable* s = CapturedBy(finger.id))
    {
        const auto* rect = s->GetComponent<RectTransform>();
        // Judged by the widget's own rectangle instead of a raycast, so another element lying on
        // top does not end the pressed look.
        s->HandlePointerMove(finger, rect && rect->ContainsScreenPoint(finger.screenPosition));
    }
}

void UiSystem::OnPointerUp(const Finger& finger)
{
    Selectable* s = CapturedBy(finger.id);
    // The widget is fetched before its entry is erased. The entry goes even when the widget is
    // gone, so a later press with the same finger id does not find a stale capture.
    m_Captures.erase(std::remove_if(m_Captures.begin(), m_Captures.end(),
                                    [&](const Capture& c) { return c.pointer == finger.id; }),
                     m_Captures.end());
    if (s)
    {
        // Stricter than the test during moves: the topmost hit must lead back to the same
        // selectable, so a release where another element covers it is no click, and neither is a
        // cancelled finger.
        const bool over = !finger.cancelled && Raycast(finger.screenPosition).selectable == s;
        s->HandlePointerUp(finger, over);
    }
}

bool UiSystem::IsOver(Vector2 screenPixels) const
{
    return Raycast(screenPixels).element != nullptr;
}

} // namespace engine
