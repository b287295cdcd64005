#pragma once

namespace engine
{

class World;

/// A facility shared by the whole world (input, tweens, audio, the publisher SDK stand-in).
/// Ownership: owned by the world, destroyed after every scene. The frame loop calls the hooks
/// of all services in the order they were added.
class WorldService
{
public:
    virtual ~WorldService() = default;

    /// At the start of the frame, before any Start, FixedUpdate or Update (input lands here).
    virtual void OnFrameBegin() {}
    /// After the Update walk, frame tasks and delayed calls (tweens advance here).
    virtual void OnPostUpdate() {}
    /// After the LateUpdate walk (camera blending lands here).
    virtual void OnLateUpdate() {}
    /// At the very end of the frame, after deferred destructions.
    virtual void OnFrameEnd() {}
    /// The world is about to tear its scenes down.
    virtual void OnShutdown() {}
};

} // namespace engine
