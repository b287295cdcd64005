#!/usr/bin/env bash
# Runs every benchmark executable of a release build and prints their tables.
set -euo pipefail
build=${1:?build dir}
shift || true
status=0
for b in "$build"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  wrap=()
  # The render benchmark needs a GL context: without a display it runs on a virtual one.
  if [[ "$(basename "$b")" == bench_render && -z "${DISPLAY:-}" ]] && command -v xvfb-run > /dev/null; then
    wrap=(xvfb-run -a -s "-screen 0 1024x1024x24")
  fi
  "${wrap[@]}" "$b" --benchmark_counters_tabular=true "$@" || status=1
done
exit $status
