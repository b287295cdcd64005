#pragma once

namespace engine
{

class Scene;

/// A facility that belongs to one scene (its physics world, its navigation surface, its
/// collider index) and is torn down with it, after the scene's objects. Ownership: owned by
/// the scene. The frame loop calls the hooks of every loaded scene's systems, scene by scene
/// in load order and, within a scene, in the order the systems were created.
class SceneSystem
{
public:
    explicit SceneSystem(Scene& scene) : m_Scene(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    /// The owning scene.
    Scene& GetScene() const { return m_Scene; }

    /// After every component's FixedUpdate of a fixed step; `dt` in seconds.
    virtual void OnFixedStep(float dt) { (void)dt; }
    /// After the Update walk, tasks and delayed calls.
    virtual void OnPostUpdate() {}
    /// After the LateUpdate walk.
    virtual void OnLateUpdate() {}
    /// After the frame's deferred destructions.
    virtual void OnFrameEnd() {}

private:
    Scene& m_Scene;
};

} // namespace engine
