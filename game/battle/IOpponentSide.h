#pragma once

/// Marks the controller that steers the computer opponent's character (see IPlayerSide).
class IOpponentSide
{
public:
    virtual ~IOpponentSide() = default;
};
