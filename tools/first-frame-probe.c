// Preloaded into the game by tools/first-frame.sh: at the first buffer swap (the first frame
// shown) it prints the seconds since GB_PROBE_T0 (nanoseconds, CLOCK_REALTIME, taken just
// before the game started) and ends the process, so a start-up is timed the same way on any
// build of the game, old or new.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapWindow(void* window)
{
    (void)window;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* t0 = getenv("GB_PROBE_T0");
    const double start = t0 ? strtod(t0, NULL) * 1e-9 : 0.0;
    printf("first frame after %.4f s\n", (double)now.tv_sec + (double)now.tv_nsec * 1e-9 - start);
    fflush(stdout);
    _exit(0);
}
