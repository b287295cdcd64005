#pragma once

class MatchableObjectSO;

/// Something that can be matched with others of its match type (no class implements it yet).
class IMatchable
{
public:
    virtual ~IMatchable() = default;
    /// True once it reached its match area.
    virtual bool GetIsReachedMatchArea() = 0;
    /// Its match type (an identity asset).
    virtual MatchableObjectSO* GetMatchType() = 0;
    /// Told when a match including it was made.
    virtual void MatchMade() = 0;
};
