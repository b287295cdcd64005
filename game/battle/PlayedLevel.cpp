#include "game/battle/PlayedLevel.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/data/StaticInstance.h"

// The battle's readers (its start, its countdown, its end, the figures) each looked the level up
// by walking every object of every loaded scene; the first one to wake is kept instead, and a
// walk is made only when it is gone or going, which finds what the walk always found.
void PlayedLevel::Awake()
{
    if (!StaticInstance<PlayedLevel>::Get(GetWorld()))
    {
        StaticInstance<PlayedLevel>::Set(GetWorld(), this);
    }
}

PlayedLevel* PlayedLevel::Find(const engine::World& world)
{
    PlayedLevel* known = StaticInstance<PlayedLevel>::Get(world);
    if (known && !known->IsPendingDestroy() && !known->GetSceneObject().IsPendingDestroy() &&
        !known->GetSceneObject().IsHidden())
    {
        return known;
    }
    PlayedLevel* found = world.FindComponent<PlayedLevel>(true);
    StaticInstance<PlayedLevel>::Set(world, found);
    return found;
}
