#!/usr/bin/env bash
# One side of the rendering comparison: the game mid-match rendered at W×H (bench_render_match)
# on Mesa's llvmpipe with four threads under a virtual display.
#   tools/render-match.sh BUILD W H [BENCHMARK ARGS...]
# BUILD is a release build folder: this tree's, or the baseline's that `./dev bench compare`
# made (BUILD/../.. its source). A baseline lacks the benchmark: its source, written to build
# on both, is copied there from this tree and built once.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
width=${2:?width}
height=${3:?height}
shift 3
here=$(cd "$(dirname "$0")/.." && pwd)
src=$(cd "$build/../.." && pwd)
if [[ "$src" != "$here" ]]; then
  cp "$here/bench/RenderMatchBench.cpp" "$src/bench/RenderMatchBench.cpp"
  if ! grep -q "RenderMatchBench.cpp" "$src/bench/CMakeLists.txt"; then
    echo "gb_bench(render_match SOURCES RenderMatchBench.cpp DEPS groundbreak_app)" >> "$src/bench/CMakeLists.txt"
  fi
fi
cmake --build "$build" --target bench_render_match > /dev/null
exec env LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_render_match" \
  --benchmark_filter="BM_RenderMatch/$width/$height" "$@"
