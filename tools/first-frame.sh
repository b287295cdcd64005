#!/usr/bin/env bash
# Seconds from starting the game (its executable EXE) to its first frame on screen, under a
# virtual display with Mesa's llvmpipe (four threads) and no sound device: a preloaded probe
# (tools/first-frame-probe.c) stops the game at its first buffer swap. One run to warm the
# caches (the page cache, the font atlas cache in a folder beside EXE), then the timed one;
# prints "first frame after S s".
#   tools/first-frame.sh EXE
set -euo pipefail
exe=$(cd "$(dirname "${1:?groundbreak executable}")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work="$(dirname "$exe")/../first-frame"
mkdir -p "$work"
probe="$work/first-frame-probe.so"
if [[ ! -f "$probe" || "$here/first-frame-probe.c" -nt "$probe" ]]; then
  cc -O2 -shared -fPIC -o "$probe" "$here/first-frame-probe.c"
fi
export XDG_CACHE_HOME="$work/cache" LP_NUM_THREADS=4 SDL_AUDIODRIVER=dummy
export GB_PROBE="$probe" GB_EXE="$exe"
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  run() { GB_PROBE_T0=$(date +%s%N) LD_PRELOAD="$GB_PROBE" "$GB_EXE" --data-dir "$1" 2> /dev/null; }
  data=$(mktemp -d)
  run "$data" > /dev/null
  run "$data"
  rm -rf "$data"'
