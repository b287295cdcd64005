#pragma once

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/scene/WorldService.h"

#include <cstdint>
#include <vector>

namespace engine
{

class Camera;
class VirtualCamera;
class World;

/// The camera brain of a world. After the LateUpdate walk it updates every enabled virtual
/// camera, picks the live one (highest priority, ties to the most recently enabled) and drives
/// the output camera (the main camera unless one is set) with its state. When the live camera
/// changes it blends from what was shown to the new camera over the new camera's blend-in, or
/// the default blend; a switch in the middle of a blend starts from the pose shown at that
/// moment. Blends run on game time unless told to ignore the time scale. With no live virtual
/// camera the output camera is left alone. Ownership: a world service; it refers to cameras by
/// pointer only while they are enabled (they unregister when disabled) and to the output camera
/// and the blend source by weak handle.
class CameraDirector : public WorldService
{
public:
    /// Creates the director of `world`.
    explicit CameraDirector(World& world) : m_World(world) {}

    /// The director of `world`, added on first use.
    static CameraDirector& Of(World& world);

    /// The blend used when the new live camera has no blend-in of its own.
    void SetDefaultBlend(const CameraBlend& blend) { m_DefaultBlend = blend; }
    /// The default blend.
    const CameraBlend& GetDefaultBlend() const { return m_DefaultBlend; }
    /// Blends on real time (true) or game time (false, the default).
    void SetIgnoreTimeScale(bool ignore) { m_IgnoreTimeScale = ignore; }
    /// Drives `camera` instead of the main camera (null returns to the main camera).
    void SetOutputCamera(Camera* camera);
    /// The camera driven: the one set, else the main camera; may be null.
    Camera* GetOutputCamera() const;
    /// The most recently enabled camera tagged "MainCamera", else the first enabled camera, or null.
    Camera* GetMainCamera() const;

    /// The live virtual camera, or null.
    VirtualCamera* GetLiveCamera() const { return m_Live; }
    /// True while a blend runs.
    bool IsBlending() const { return m_Blending; }
    /// Linear progress of the running blend, 0 to 1 (1 when none runs).
    float GetBlendProgress() const;
    /// The state shown this frame.
    const CameraState& GetOutputState() const { return m_Shown; }

    /// Raised when the live camera changes: (new live camera or null, previous or null).
    Signal<VirtualCamera*, VirtualCamera*> LiveCameraChanged;

    /// Called by Camera when enabled.
    void RegisterCamera(Camera& camera);
    /// Called by Camera when disabled.
    void UnregisterCamera(Camera& camera);
    /// Called by VirtualCamera when enabled.
    void RegisterVirtualCamera(VirtualCamera& camera);
    /// Called by VirtualCamera when disabled.
    void UnregisterVirtualCamera(VirtualCamera& camera);

    void OnLateUpdate() override;

private:
    VirtualCamera* ChooseLive() const;
    void BeginBlend(VirtualCamera* from, VirtualCamera& to);
    bool IsRegistered(const VirtualCamera* camera) const;

    World& m_World;
    std::vector<Camera*> m_Cameras;
    std::vector<VirtualCamera*> m_Virtual;
    Handle<Camera> m_OutputCamera;
    VirtualCamera* m_Live = nullptr;
    Handle<VirtualCamera> m_BlendFrom;
    CameraState m_BlendFromSnapshot;
    CameraState m_Shown;
    CameraBlend m_DefaultBlend;
    CameraBlend m_Blend;
    std::uint64_t m_NextActivation = 1;
    float m_BlendElapsed = 0.0f;
    bool m_Blending = false;
    bool m_HasShown = false;
    bool m_IgnoreTimeScale = false;
};

} // namespace engine
