#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstddef>

namespace engine
{
class MeshRenderer;
} // namespace engine

/// A trail of glowing dots behind a running character: every kSpacing units walked it drops a
/// dot where the feet were, and each dot shrinks and fades over kLifetime seconds, so a
/// character standing still leaves none. The dots are a fixed set of child billboards placed in
/// world space each frame, made once when the component wakes. Ownership: a component; its
/// dots are child objects of its own object.
class SkinTrail : public engine::Component
{
public:
    static constexpr std::size_t kDots = 12;  ///< dots at most
    static constexpr float kSpacing = 0.22f;  ///< world units walked between two dots
    static constexpr float kLifetime = 0.45f; ///< seconds a dot lasts
    static constexpr float kSize = 0.32f;     ///< a new dot's width (world units)

    /// The dots' colour (alpha included).
    void SetColor(engine::Color color);
    /// Dots alive now.
    std::size_t LiveDots() const;

    void Awake() override;
    /// Hides every dot and starts again from where the character stands.
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Dot
    {
        engine::Vector3 at;
        float age = kLifetime;
    };
    std::array<engine::Handle<engine::MeshRenderer>, kDots> m_Renderers;
    std::array<Dot, kDots> m_Dots{};
    std::size_t m_Next = 0;
    engine::Vector3 m_LastDrop;
    engine::Color m_Color{1, 1, 1, 1};
};
