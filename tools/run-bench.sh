#!/usr/bin/env bash
# Runs every benchmark executable of a release build and prints their tables.
set -euo pipefail
build=${1:?build dir}
shift || true
status=0
for b in "$build"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true "$@" || status=1
done
exit $status
