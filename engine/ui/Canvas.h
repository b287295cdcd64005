#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiLayout.h"

#include <cstdint>

namespace engine
{

/// How a canvas turns screen pixels into canvas units.
enum class CanvasScaleMode : std::uint8_t
{
    ConstantPixelSize,   ///< a fixed scale factor
    ScaleWithScreenSize, ///< scaled so the reference resolution fills the screen
    ShorterSide,         ///< scaled by the shorter side, within a smallest long side (see Canvas)
};

/// The root of a UI tree drawn over the screen. The UI under it is laid out in canvas units:
/// the canvas is GetSize() units large and shown at GetScaleFactor() pixels per unit, so a HUD
/// authored for a 1080×1920 reference resolution fills a 540×960 window at scale 0.5. With
/// ScaleWithScreenSize the factor is the weighted geometric mean of width/referenceWidth and
/// height/referenceHeight (weight `matchWidthOrHeight`: 0 width only, 1 height only).
///
/// ShorterSide lays a UI out for any window shape: the display's shorter side is the
/// reference's shorter side (1080 units for a 1080×1920 reference) unless that would leave the
/// longer side below `minimumLongSide` units, in which case the longer side decides. So a
/// 540×960 window is 1080×1920 units, 1280×720 is 1920×1080, 1080×2400 is 1080×2400, and a
/// square window is 1440×1440 with the default 1440. The canvas's form (GetForm) follows the
/// display's aspect whatever the mode; elements may be placed differently in each form.
/// GetSafeRect is the canvas inset by the safe margin, the room edge-anchored widgets keep to.
///
/// Spaces: screen pixels (origin bottom-left), canvas space (units, origin bottom-left) and the
/// canvas's local space (units, origin at the canvas centre, the space a child anchored to the
/// middle of the canvas positions itself in). Ownership: a component of the UI root object; it
/// registers with the world's UiSystem while enabled.
class Canvas : public Component
{
public:
    /// Chooses how the scale factor is found.
    void SetScaleMode(CanvasScaleMode mode) { m_Mode = mode; }
    /// The scale mode.
    CanvasScaleMode GetScaleMode() const { return m_Mode; }
    /// Reference resolution in pixels for ScaleWithScreenSize (components at least 1).
    void SetReferenceResolution(Vector2 pixels);
    /// The reference resolution in pixels.
    Vector2 GetReferenceResolution() const { return m_Reference; }
    /// Weight between matching width (0) and height (1), clamped to [0, 1].
    void SetMatchWidthOrHeight(float match);
    /// Pixels per canvas unit for ConstantPixelSize (above 0).
    void SetConstantScaleFactor(float factor);
    /// ShorterSide: the smallest longer side in canvas units (at least the reference's shorter side).
    void SetMinimumLongSide(float units);
    /// The smallest longer side of ShorterSide.
    float GetMinimumLongSide() const { return m_MinimumLongSide; }
    /// Pixels per canvas unit now (from the display size).
    float GetScaleFactor() const;
    /// Size of the canvas in canvas units.
    Vector2 GetSize() const;
    /// Portrait or landscape, from the display's aspect.
    UiForm GetForm() const;
    /// Units kept free along every edge by elements placed in the safe area (0 or more).
    void SetSafeMargin(float units) { m_SafeMargin = units < 0.0f ? 0.0f : units; }
    /// The safe margin in canvas units.
    float GetSafeMargin() const { return m_SafeMargin; }
    /// The canvas inset by the safe margin, in canvas space (bottom-left origin).
    Rect GetSafeRect() const;
    /// Draw order among canvases: higher draws later (on top) and is hit-tested first.
    int GetSortingOrder() const { return m_SortingOrder; }
    /// Sets the draw order.
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    /// False makes the canvas draw but let pointers through to what lies below.
    bool BlocksPointers() const { return m_BlocksPointers; }
    /// Sets whether the canvas takes pointers.
    void SetBlocksPointers(bool blocks) { m_BlocksPointers = blocks; }

    /// Layout of the canvas itself (pivot at its centre, covering the screen).
    UiLayout GetRootLayout() const;
    /// Screen pixels to canvas space.
    Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels / GetScaleFactor(); }
    /// Screen pixels to the canvas's local space (origin at the centre).
    Vector2 ScreenToLocal(Vector2 pixels) const { return ScreenToCanvas(pixels) - GetSize() * 0.5f; }
    /// The canvas's local space to screen pixels.
    Vector2 LocalToScreen(Vector2 local) const { return (local + GetSize() * 0.5f) * GetScaleFactor(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 m_Reference{1080.0f, 1920.0f};
    float m_Match = 0.0f;
    float m_ConstantFactor = 1.0f;
    float m_MinimumLongSide = 1440.0f;
    float m_SafeMargin = 0.0f;
    int m_SortingOrder = 0;
    CanvasScaleMode m_Mode = CanvasScaleMode::ScaleWithScreenSize;
    bool m_BlocksPointers = true;
};

} // namespace engine
