/*
 * Moves, rotates and scales scene objects over time, using a pool of reusable slots. Starting a
 * tween takes a slot through Begin and records the start value; OnPostUpdate then adds the frame's
 * time and passes the progress to Apply, or hands the slot to Finish at the end. Handles carry a
 * slot and a generation, so Find turns down one whose slot has since been freed or reused. Release
 * keeps the free list and the active count in step. References into m_Tweens may not survive a
 * Begin, since the array can grow.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

namespace
{

// Offset of a punch at linear progress t: `swings` out-and-back swings of equal length, each
// outward swing smaller than the last, each back swing overshooting by `elasticity`, the last
// one landing exactly on the start.
float PunchOffset(float t, int swings, float elasticity)
{
    const int segments = 2 * std::max(swings, 1);
    // Gives the offset reached at the end of segment k: even segments swing out, odd ones swing
    // back. With 2 swings and elasticity 0.5 there are 4 segments, ending at 1, -0.5, 0.5 and 0; k
    // = -1 stands for the start, also 0.
    const auto target = [segments, elasticity](int k)
    {
        if (k < 0 || k >= segments - 1)
        {
            return 0.0f;
        }
        const int outward = k - (k % 2);
        const float amplitude = 1.0f - static_cast<float>(outward) / static_cast<float>(segments);
        return (k % 2 == 0) ? amplitude : -elasticity * amplitude;
    };
    const float scaled = math::Clamp01(t) * static_cast<float>(segments);
    // At t = 1 `scaled` equals `segments`; the cap keeps k on the last segment with a fraction of
    // 1, which yields its end value, 0.
    const int k = std::min(static_cast<int>(scaled), segments - 1);
    return math::Lerp(target(k - 1), target(k), scaled - static_cast<float>(k));
}

} // namespace

TweenSystem::TweenSystem(World& world) : m_World(world)
{
    m_Tweens.reserve(256);
    m_Free.reserve(256);
}

TweenSystem& TweenSystem::Of(World& world)
{
    if (auto* tweens = world.FindService<TweenSystem>())
    {
        return *tweens;
    }
    return world.EmplaceService<TweenSystem>(world);
}

TweenHandle TweenSystem::Begin(SceneObject& target, Kind kind, float seconds)
{
    std::uint32_t slot;
    if (!m_Free.empty())
    {
        slot = m_Free.back();
        m_Free.pop_back();
    }
    else
    {
        slot = static_cast<std::uint32_t>(m_Tweens.size());
        m_Tweens.emplace_back();
    }
    Tween& t = m_Tweens[slot];
    // The count is carried over the reset and raised, so handles to the slot's previous tween stop
    // matching.
    const std::uint32_t generation = t.generation + 1;
    t = Tween{};
    t.generation = generation;
    t.target = &target;
    t.kind = kind;
    t.duration = std::max(seconds, 0.0f);
    // OnPostUpdate passes over a tween in the frame that made it, so it first advances in a later
    // frame.
    t.createdFrame = m_World.Time().FrameCount();
    t.active = true;
    ++m_Active;
    return TweenHandle{slot, generation};
}

TweenHandle TweenSystem::MoveLocalAtSpeed(SceneObject& target, Vector3 to, float unitsPerSecond)
{
    assert(unitsPerSecond > 0.0f && "a speed-based move needs a positive speed");
    const Vector3 from = target.GetTransform().GetLocalPosition();
    const float distance = Vector3::Distance(from, to);
    // A distance of 10 at 4 units per second takes 2.5 s. With asserts compiled out, a speed of
    // zero or less gives a zero duration, and the object lands on `to` at the tween's first
    // update.
    return MoveLocal(target, to, unitsPerSecond > 0.0f ? distance / unitsPerSecond : 0.0f);
}

TweenHandle TweenSystem::MoveLocal(SceneObject& target, Vector3 to, float seconds)
{
    const TweenHandle h = Begin(target, Kind::MoveLocal, seconds);
    // Looked up after Begin, which may have moved the array.
    Tween& t = m_Tweens[h.slot];
    t.from = target.GetTransform().GetLocalPosition();
    t.to = to;
    return h;
}

TweenHandle TweenSystem::RotateLocal(SceneObject& target, Quaternion to, float seconds)
{
    const TweenHandle h = Begin(target, Kind::RotateLocal, seconds);
    Tween& t = m_Tweens[h.slot];
    t.rotationFrom = target.GetTransform().GetLocalRotation();
    t.rotationTo = to;
    return h;
}

TweenHandle TweenSystem::Jump(SceneObject& target, Vector3 to, float height, int jumps, float seconds)
{
    const TweenHandle h = Begin(target, Kind::Jump, seconds);
    Tween& t = m_Tweens[h.slot];
    // Uses GetPosition, not the local position that MoveLocal reads; Apply writes it back through
    // SetPosition to match.
    t.from = target.GetTransform().GetPosition();
    t.to = to;
    t.height = height;
    t.count = std::max(jumps, 1);
    return h;
}

TweenHandle TweenSystem::PunchScale(SceneObject& target, Vector3 punch, float seconds, int vibrato,
                                    float elasticity)
{
    const TweenHandle h = Begin(target, Kind::PunchScale, seconds);
    Tween& t = m_Tweens[h.slot];
    t.from = target.GetTransform().GetLocalScale();
    // Here `to` holds the size of the punch, which Apply scales and adds to `from`; it is not an
    // end value.
    t.to = punch;
    t.count = std::max(vibrato, 1);
    t.elasticity = math::Clamp01(elasticity);
    return h;
}

TweenSystem::Tween* TweenSystem::Find(TweenHandle tween)
{
    return const_cast<Tween*>(static_cast<const TweenSystem*>(this)->Find(tween));
}

const TweenSystem::Tween* TweenSystem::Find(TweenHandle tween) const
{
    if (!tween.IsSet() || tween.slot >= m_Tweens.size())
    {
        return nullptr;
    }
    const Tween& t = m_Tweens[tween.slot];
    return (t.active && t.generation == tween.generation) ? &t : nullptr;
}

void TweenSystem::SetEase(TweenHandle tween, Ease ease)
{
    if (Tween* t = Find(tween))
    {
        t->ease = ease;
    }
}

void TweenSystem::SetIgnoreTimeScale(TweenHandle tween, bool ignore)
{
    if (Tween* t = Find(tween))
    {
        t->realTime = ignore;
    }
}

void TweenSystem::SetCallback(TweenHandle tween, Object* owner, Callback callback)
{
    if (Tween* t = Find(tween))
    {
        t->callbackOwner = owner;
        t->callback = callback;
    }
}

bool TweenSystem::IsActive(TweenHandle tween) const
{
    const Tween* t = Find(tween);
    // A tween whose target has died keeps its slot until OnPostUpdate reaches it, so an active
    // slot alone is not enough.
    return t && t->target.IsAlive();
}

// Expects an active slot: a second call would list it as free twice, and two tweens could then
// share it. The generation stays as it is; Begin raises it on reuse.
void TweenSystem::Release(std::uint32_t slot)
{
    Tween& t = m_Tweens[slot];
    t.active = false;
    t.target.Reset();
    t.callbackOwner.Reset();
    t.callback = nullptr;
    m_Free.push_back(slot);
    --m_Active;
}

void TweenSystem::Finish(std::uint32_t slot, SceneObject* target)
{
    Tween& t = m_Tweens[slot];
    if (target)
    {
        Apply(t, *target, 1.0f);
    }
    // The slot is free before the callback runs: the callback may start or kill tweens (even
    // reuse this slot) and the array may grow under it.
    const Handle<Object> owner = std::move(t.callbackOwner);
    // Copied out because Release clears it.
    const Callback callback = t.callback;
    Release(slot);
    // A tween that ends without a target runs no callback, and neither does one whose callback
    // owner is gone.
    if (callback && target)
    {
        if (Object* o = owner.Get())
        {
            callback(o);
        }
    }
}

bool TweenSystem::Kill(TweenHandle tween, bool complete)
{
    Tween* t = Find(tween);
    if (!t)
    {
        return false;
    }
    // Completing writes the end value and runs the callback; a plain kill leaves the object as it
    // stands and runs nothing.
    if (complete)
    {
        Finish(tween.slot, t->target.Get());
    }
    else
    {
        Release(tween.slot);
    }
    return true;
}

int TweenSystem::KillTweensOf(const SceneObject& target, bool includeChildren)
{
    int killed = 0;
    for (std::uint32_t i = 0; i < m_Tweens.size(); ++i)
    {
        const Tween& t = m_Tweens[i];
        if (!t.active)
        {
            continue;
        }
        // A tween whose target has died matches nothing here and is left for OnPostUpdate to
        // release.
        const SceneObject* o = t.target.Get();
        const bool hit =
            o == &target || (includeChildren && o && o->GetTransform().IsChildOf(target.GetTransform()));
        if (hit)
        {
            Release(i);
            ++killed;
        }
    }
    return killed;
}

void TweenSystem::Apply(Tween& t, SceneObject& target, float progress)
{
    Transform& tr = target.GetTransform();
    const float e = Evaluate(t.ease, progress);
    switch (t.kind)
    {
    case Kind::MoveLocal:
        // The end value is assigned outright, so rounding in the blend cannot leave the object
        // slightly off.
        tr.SetLocalPosition(progress >= 1.0f ? t.to : Vector3::Lerp(t.from, t.to, e));
        break;
    case Kind::RotateLocal:
        tr.SetLocalRotation(progress >= 1.0f ? t.rotationTo
                                             : Quaternion::Slerp(t.rotationFrom, t.rotationTo, e));
        break;
    case Kind::Jump:
    {
        if (progress >= 1.0f)
        {
            tr.SetPosition(t.to);
            break;
        }
        Vector3 p = Vector3::Lerp(t.from, t.to, e);
        // Hops follow the raw progress while the path follows the eased one. With 2 jumps,
        // progress 0.25 gives hops = 0.5 and s = 0.5, a rise of exactly `height`; s is 0 at each
        // landing.
        const float hops = progress * static_cast<float>(t.count);
        const float s = hops - std::floor(hops);
        p.y += 4.0f * t.height * s * (1.0f - s);
        tr.SetPosition(p);
        break;
    }
    case Kind::PunchScale:
        // Needs no end case: at progress 1 the offset is 0, so the scale returns to `from`.
        tr.SetLocalScale(t.from + t.to * PunchOffset(e, t.count, t.elasticity));
        break;
    }
}

void TweenSystem::OnPostUpdate()
{
    const float dt = m_World.Time().DeltaTime();
    const float realDt = m_World.Time().UnscaledDeltaTime();
    const std::int64_t frame = m_World.Time().FrameCount();
    // Index loop: callbacks may add tweens (behind the end, or in freed slots marked as made
    // this frame, so both wait for the next frame) or kill ones not yet visited.
    for (std::uint32_t i = 0; i < m_Tweens.size(); ++i)
    {
        Tween& t = m_Tweens[i];
        if (!t.active || t.createdFrame == frame)
        {
            continue;
        }
        SceneObject* target = t.target.Get();
        if (!target)
        {
            Release(i); // the target is gone: no value, no callback
            continue;
        }
        // At time scale 0 a tween on game time stands still, while one set to ignore the scale
        // keeps running.
        t.elapsed += t.realTime ? realDt : dt;
        // A zero duration always ends here, so the division below never meets it. `t` must not be
        // used after Finish, as the callback may have grown the array.
        if (t.elapsed >= t.duration)
        {
            Finish(i, target);
        }
        else
        {
            Apply(t, *target, t.elapsed / t.duration);
        }
    }
}

} // namespace engine
