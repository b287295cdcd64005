#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshId.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine
{

class MeshRenderer;
class SceneObject;

/// A one-shot burst for pooled effects (explosions, impacts): each time it is enabled its
/// sparks fly out from the object's centre along fixed directions, fall under gravity and
/// shrink away over the lifetime, while the core renderer swells and fades. Nothing is made or
/// freed while it plays, so a pooled copy replays at no cost. Ownership: a component; the sparks
/// and the core are parts of its own object (children made by the prefab), held by weak handles.
class ParticleBurst : public Component
{
public:
    float m_Duration = 0.6f;       ///< seconds from the start to the last spark gone
    float m_Speed = 4.0f;          ///< launch speed of a spark along its direction (units per second)
    float m_Gravity = 10.0f;       ///< downward pull on the sparks (units per second squared)
    float m_SparkScale = 0.75f;    ///< spark size at the start (it shrinks to nothing)
    float m_CoreStartScale = 1.8f; ///< core size at the start
    float m_CoreEndScale = 5.0f;   ///< core size at the end

    /// Makes `spark` one of the sparks, flying along `direction` (normalised here; a longer
    /// vector is a faster spark). Call from a prefab factory.
    void AddSpark(SceneObject& spark, Vector3 direction);
    /// Makes `core` the swelling, fading flash.
    void SetCore(MeshRenderer& core) { m_Core = &core; }
    /// Adds `count` sparks as children of this object, spread evenly round the up axis and
    /// tilted upward, each drawing `mesh` with `material` and casting no shadow.
    void AddSparkRing(int count, MeshId mesh, const std::shared_ptr<Material>& material);
    /// Seconds since the burst started (for tests).
    float GetAge() const { return m_Age; }

    void OnEnable() override;
    void Update() override;

private:
    struct Spark
    {
        Handle<SceneObject> object;
        Vector3 velocity;
    };
    void Pose();

    std::vector<Spark> m_Sparks;
    Handle<MeshRenderer> m_Core;
    float m_Age = 0.0f;
};

} // namespace engine
