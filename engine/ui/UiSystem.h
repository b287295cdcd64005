#pragma once

#include "engine/core/Handle.h"
#include "engine/input/PointerLayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiLayout.h"

#include <cstdint>
#include <vector>

namespace engine
{

class InputSystem;
class Selectable;
class World;

/// What lies under a screen point.
struct UiHit
{
    RectTransform* element = nullptr; ///< the topmost pointer target, or null
    Selectable* selectable = nullptr; ///< the nearest live selectable at or above it, or null
};

/// The UI of a world: the enabled canvases, pointer routing and the flattened draw list.
///
/// Walking the model (for a renderer): GetCanvases() gives the enabled canvases back to front;
/// under each, the tree is the scene hierarchy (Transform children in order) of objects with a
/// RectTransform; an object shows when it is active in the hierarchy; its Image and TextLabel
/// components are drawn in component order, parents before children. RectTransform gives each
/// element's rectangles after layout; Selectable gives pressed and interactable state.
/// BuildDrawList does all of that walk and returns plain items, the keyboard focus ring
/// (FocusNavigator) last.
///
/// Pointers: the system is the input system's pointer layer. A finger that goes down on a
/// pointer target (a raycast-target Graphic or a Selectable; topmost canvas first, last drawn
/// first) is over UI; the nearest interactable Selectable at or above the target is pressed
/// and then receives that finger's moves and release. Ownership: a world service; it holds
/// canvases by pointer while they are enabled (they unregister when disabled).
class UiSystem : public WorldService, public PointerLayer
{
public:
    /// Creates the UI of `world` and registers it with the world's input.
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The UI of `world`, added (after its input) on first use.
    static UiSystem& Of(World& world);

    /// Enabled canvases in draw order (back to front); valid until a canvas is enabled or disabled.
    const std::vector<Canvas*>& GetCanvases() const;
    /// out-param: replaces `out` with the draw items of every enabled canvas, back to front.
    void BuildDrawList(std::vector<UiDrawItem>& out) const;
    /// The topmost pointer target under `screenPixels`.
    UiHit Raycast(Vector2 screenPixels) const;

    /// Called by Canvas when it is enabled.
    void RegisterCanvas(Canvas& canvas);
    /// Called by Canvas when it is disabled.
    void UnregisterCanvas(Canvas& canvas);

    bool OnPointerDown(const Finger& finger) override;
    void OnPointerMove(const Finger& finger) override;
    void OnPointerUp(const Finger& finger) override;
    bool IsOver(Vector2 screenPixels) const override;
    void OnShutdown() override;

    /// Visits every shown element under `canvas` in draw order: visit(object, layout, depth),
    /// the canvas object itself first at depth 0.
    template <typename Fn>
    void ForEachElement(const Canvas& canvas, Fn&& visit) const;

private:
    struct Capture
    {
        std::int32_t pointer;
        Handle<Selectable> selectable;
    };

    template <typename Fn>
    void WalkChildren(const SceneObject& parent, const UiLayout& layout, int depth, Fn& visit) const;
    void SortCanvases() const;
    void AddFocusRing(std::vector<UiDrawItem>& out) const;
    Selectable* CapturedBy(std::int32_t pointer) const;

    World& m_World;
    InputSystem* m_Input = nullptr;
    std::vector<Canvas*> m_Registered;
    mutable std::vector<Canvas*> m_Sorted;
    std::vector<Capture> m_Captures;
};

template <typename Fn>
void UiSystem::WalkChildren(const SceneObject& parent, const UiLayout& layout, int depth, Fn& visit) const
{
    const auto* group = parent.GetComponent<GridLayoutGroup>();
    int slot = 0;
    const auto& children = parent.GetTransform().GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const SceneObject& child = children[i]->GetSceneObject();
        const auto* rect = child.IsActiveSelf() ? child.GetComponent<RectTransform>() : nullptr;
        if (!rect)
        {
            continue; // hidden, or not a UI element: neither it nor its subtree is laid out
        }
        const UiLayout childLayout = rect->LayoutIn(layout, group, slot++);
        visit(child, childLayout, depth);
        WalkChildren(child, childLayout, depth + 1, visit);
    }
}

template <typename Fn>
void UiSystem::ForEachElement(const Canvas& canvas, Fn&& visit) const
{
    const SceneObject& root = canvas.GetSceneObject();
    if (!root.IsActiveInHierarchy())
    {
        return;
    }
    const UiLayout rootLayout = canvas.GetRootLayout();
    visit(root, rootLayout, 0);
    WalkChildren(root, rootLayout, 1, visit);
}

} // namespace engine
