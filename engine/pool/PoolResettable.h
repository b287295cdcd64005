#pragma once

namespace engine
{

/// Implemented by components of pooled copies whose own fields must start fresh on every
/// spawn. The pool calls OnPoolReset when a copy comes back, after it has been deactivated and
/// its transforms restored; fields not reset here keep their values into the next life (which
/// is what some game state wants: an item remembering its last owner). Ownership: an interface
/// a Component also derives from.
class PoolResettable
{
public:
    /// Puts the component's own fields back to their authored values.
    virtual void OnPoolReset() = 0;

protected:
    ~PoolResettable() = default;
};

} // namespace engine
