#!/usr/bin/env bash
# Runs the benchmark executables of a release build, prints their tables, then one summary table
# of the suite's key figures (tools/bench-summary.py over the JSON results). Exits nonzero when a
# benchmark failed.
#   tools/run-bench.sh BUILD [NAME...] [BENCHMARK ARGS...]
# NAMEs (e.g. "match" for bench_match) pick executables, all by default; the arguments after
# them (e.g. --benchmark_filter=Growth) go to every executable run.
set -euo pipefail
build=${1:?build dir}
shift || true
names=()
while [[ $# -gt 0 && "$1" != -* ]]; do
  names+=("$1")
  shift
done
for n in "${names[@]}"; do
  if [[ ! -x "$build/bench/bench_$n" ]]; then
    echo "run-bench: no benchmark '$n' (no $build/bench/bench_$n)" >&2
    exit 2
  fi
done
results="$build/bench/results"
rm -rf "$results"
mkdir -p "$results"
status=0
for b in "$build"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  name=$(basename "$b")
  if ((${#names[@]} > 0)) && [[ ! " ${names[*]} " == *" ${name#bench_} "* ]]; then
    continue
  fi
  echo "== $name"
  wrap=()
  # The render benchmark needs a GL context: without a display it runs on a virtual one.
  if [[ "$name" == bench_render && -z "${DISPLAY:-}" ]] && command -v xvfb-run > /dev/null; then
    wrap=(xvfb-run -a -s "-screen 0 1024x1024x24")
  fi
  if ! "${wrap[@]}" "$b" --benchmark_counters_tabular=true \
      --benchmark_out="$results/${name#bench_}.json" --benchmark_out_format=json "$@"; then
    echo "run-bench: $name failed" >&2
    status=1
  fi
done
python3 "$(dirname "$0")/bench-summary.py" "$results" || status=1
exit $status
