#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/WorldService.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{

class SceneObject;
class World;

/// Tweens: values of a scene object's transform animated over game time. They advance after
/// the Update walk (OnPostUpdate) by the game time that has passed since they were made, so a
/// time scale of 0 freezes them (unless a tween is told to run on real time) and one made during
/// a frame first moves on the next frame. A
/// tween made at game time T ends at the first frame at or after T + duration, where it takes
/// its exact end value. A tween dies
/// silently with its target, and its completion callback is bound to a component through a weak
/// handle: it is never called on a destroyed object. Kinds:
///
///   MoveLocalAtSpeed  local position to a point at a constant speed (duration = distance / speed)
///   MoveLocal         local position to a point over a duration
///   RotateLocal       local orientation to an orientation over a duration, along the shortest arc
///   Jump              world position to a point over a duration, rising `height` above the
///                     straight line in each of `jumps` hops
///   PunchScale        local scale pushed by `punch` and springing back to where it was in
///                     `vibrato` swings; `elasticity` (0 to 1) is how far each swing overshoots
///
/// All default to linear easing. Storage is one contiguous array of slots reused through a
/// free list, so running tweens costs no allocation. Ownership: a world service; it owns the
/// tween records and holds weak handles to targets and callback owners.
class TweenSystem : public WorldService
{
public:
    /// Creates the tweens of `world`.
    explicit TweenSystem(World& world);

    /// The tweens of `world`, added on first use.
    static TweenSystem& Of(World& world);

    /// Moves the local position to `to` at `unitsPerSecond` (above 0).
    TweenHandle MoveLocalAtSpeed(SceneObject& target, Vector3 to, float unitsPerSecond);
    /// Moves the local position to `to` over `seconds`.
    TweenHandle MoveLocal(SceneObject& target, Vector3 to, float seconds);
    /// Turns the local orientation to `to` over `seconds` along the shortest arc.
    TweenHandle RotateLocal(SceneObject& target, Quaternion to, float seconds);
    /// Jumps the world position to `to` over `seconds` in `jumps` hops of `height` world units.
    TweenHandle Jump(SceneObject& target, Vector3 to, float height, int jumps, float seconds);
    /// Punches the local scale by `punch` over `seconds`, `vibrato` swings, `elasticity` 0 to 1.
    TweenHandle PunchScale(SceneObject& target, Vector3 punch, float seconds, int vibrato, float elasticity);

    /// Sets the easing of a running tween.
    void SetEase(TweenHandle tween, Ease ease);
    /// Runs a tween on real time instead of game time (menu animations while the game is paused).
    void SetIgnoreTimeScale(TweenHandle tween, bool ignore);
    /// Calls `Method` of `owner` when the tween completes (not when it is killed, not after
    /// `owner` is destroyed). Replaces an earlier callback.
    template <auto Method, typename T>
    void OnComplete(TweenHandle tween, T* owner)
    {
        SetCallback(tween, owner, &Thunk<Method, T>);
    }

    /// True while the tween runs.
    bool IsActive(TweenHandle tween) const;
    /// Stops a running tween; with `complete` it first takes its end value and calls its
    /// callback. Returns false for a tween that is not running.
    bool Kill(TweenHandle tween, bool complete = false);
    /// Stops every tween of `target` (and of its descendants with `includeChildren`) without
    /// completing them; returns how many.
    int KillTweensOf(const SceneObject& target, bool includeChildren = false);
    /// Number of running tweens.
    std::size_t GetActiveCount() const { return m_Active; }

    /// Advances every running tween by the frame's game time.
    void OnPostUpdate() override;

private:
    enum class Kind : std::uint8_t
    {
        MoveLocal,
        RotateLocal,
        Jump,
        PunchScale,
    };
    using Callback = void (*)(Object*);

    struct Tween
    {
        Handle<SceneObject> target;
        Handle<Object> callbackOwner;
        Callback callback = nullptr;
        Vector3 from;
        Vector3 to;
        Quaternion rotationFrom;
        Quaternion rotationTo;
        std::int64_t createdFrame = 0;
        float duration = 0.0f;
        float elapsed = 0.0f;
        float height = 0.0f;
        float elasticity = 0.0f;
        std::int32_t count = 0; // jumps or vibrato
        std::uint32_t generation = 0;
        Kind kind = Kind::MoveLocal;
        Ease ease = Ease::Linear;
        bool active = false;
        bool realTime = false;
    };

    template <auto Method, typename T>
    static void Thunk(Object* owner)
    {
        (static_cast<T*>(owner)->*Method)();
    }

    TweenHandle Begin(SceneObject& target, Kind kind, float seconds);
    Tween* Find(TweenHandle tween);
    const Tween* Find(TweenHandle tween) const;
    void SetCallback(TweenHandle tween, Object* owner, Callback callback);
    static void Apply(Tween& tween, SceneObject& target, float progress);
    void Release(std::uint32_t slot);
    void Finish(std::uint32_t slot, SceneObject* target);

    World& m_World;
    std::vector<Tween> m_Tweens;
    std::vector<std::uint32_t> m_Free;
    std::size_t m_Active = 0;
};

} // namespace engine
