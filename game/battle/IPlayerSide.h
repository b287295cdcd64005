#pragma once

/// Marks the controller that steers the player's character. The match layer recognises the
/// player's side by it (the controller itself lives in a layer above): a side whose scene
/// object carries an IPlayerSide is the player.
class IPlayerSide
{
public:
    virtual ~IPlayerSide() = default;
};
