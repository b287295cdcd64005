#include "engine/scene/World.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool headless = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--headless") == 0)
        {
            headless = true;
        }
    }
    engine::World world;
    for (int i = 0; i < 60; ++i)
    {
        world.Tick(1.0f / 60.0f);
    }
    std::printf("groundbreak: %s boot ran %lld frames (%.2f s of game time)\n", headless ? "headless" : "desktop",
                static_cast<long long>(world.Time().FrameCount()), static_cast<double>(world.Time().Time()));
    return 0;
}
