#include "app/HeadlessApp.h"

#include "engine/render/QualitySettings.h"
#include "engine/scene/World.h"
#include "engine/store/StoreService.h"

#include <cstdio>

namespace app
{

int RunHeadless(const AppOptions& options)
{
    engine::WorldSettings settings;
    settings.seed = options.seed;
    engine::World world(settings);
    world.EmplaceService<engine::QualitySettings>();
    engine::StoreOptions store;
    if (!options.dataDir.empty())
    {
        store.dataDirectory = options.dataDir;
    }
    engine::StoreService::OpenPersistent(world, store);
    for (int i = 0; i < 60; ++i)
    {
        world.Tick(1.0f / 60.0f);
    }
    std::printf("groundbreak: headless boot ran %lld frames (%.2f s of game time)\n",
                static_cast<long long>(world.Time().FrameCount()), static_cast<double>(world.Time().Time()));
    world.Shutdown();
    return 0;
}

} // namespace app
