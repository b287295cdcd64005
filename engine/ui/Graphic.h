#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine
{

/// Something a UI renderer draws in its object's rectangle (an image or a text). It has a
/// colour and may be a pointer target: a finger that goes down on a visible raycast target is
/// over UI. Ownership: a component next to a RectTransform.
class Graphic : public Component
{
public:
    /// The colour (multiplied with the image or text; alpha fades it).
    Color GetColor() const { return m_Color; }
    /// Sets the colour.
    void SetColor(Color c) { m_Color = c; }
    /// True when pointers stop at this graphic.
    bool IsRaycastTarget() const { return m_RaycastTarget; }
    /// Sets whether pointers stop at this graphic.
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

protected:
    explicit Graphic(bool raycastTarget) : m_RaycastTarget(raycastTarget) {}

private:
    Color m_Color = Color::White();
    bool m_RaycastTarget;
};

} // namespace engine
