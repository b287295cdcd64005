#pragma once

#include <cstdint>

/// What just happened to a ground tile; the argument of every tile state notice.
enum class GroundState : std::int32_t
{
    FillingTheGround = 0, ///< never raised
    OwnerChanged = 1,     ///< the owner was set (also when it stayed the same)
    Built = 2,            ///< the last required brick landed: whole again under the brick's owner
    Damaged = 3,          ///< damage taken, health still above zero
    Destroyed = 4,        ///< damage brought health to zero or below
};
