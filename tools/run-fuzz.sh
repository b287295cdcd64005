#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build, the given total time split evenly across the targets,
# with inputs of up to 64 KiB, and prints one line per target (executions, coverage, result).
#   tools/run-fuzz.sh BUILD_DIR [TOTAL_SECONDS] [TARGET...]
# Corpora grow across runs in BUILD_DIR/fuzz-corpus/<target>; seeds come from fuzz/seeds/<target>,
# the inputs kept in fuzz/corpus/<target> and the shipped content. A crash, a sanitizer report,
# a failed assert, a leak or a hang leaves its input in BUILD_DIR/fuzz-artifacts/<target>/ and a
# copy in fuzz/corpus/<target>/ (the test command replays that folder: commit the input with
# its fix), and makes the script exit with 1. Reproduce: BUILD_DIR/fuzz/fuzz_<target> FILE.
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
total=${2:-30}
shift 2 2>/dev/null || shift $#
root=$(cd "$(dirname "$0")/.." && pwd)
wanted=("$@")
max_len=65536

targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [[ -x "$exe" ]] || continue
  name=${exe##*/fuzz_}
  if ((${#wanted[@]})) && [[ " ${wanted[*]} " != *" $name "* ]]; then
    continue
  fi
  targets+=("$name")
done
((${#targets[@]})) || { echo "run-fuzz: no fuzz targets in $build/fuzz" >&2; exit 2; }
seconds=$((total / ${#targets[@]}))
((seconds >= 1)) || seconds=1
echo "fuzzing ${#targets[@]} targets for ${seconds}s each (inputs up to $max_len bytes)"

seeds_for() {
  local name=$1 dir=$2
  mkdir -p "$dir"
  [[ -d "$root/fuzz/seeds/$name" ]] && cp -n "$root/fuzz/seeds/$name"/* "$dir"/ 2>/dev/null || true
  [[ -d "$root/fuzz/corpus/$name" ]] && cp -n "$root/fuzz/corpus/$name"/* "$dir"/ 2>/dev/null || true
  case "$name" in
    level_file)
      cp -n "$root"/content/levels/*.json "$dir"/ 2>/dev/null || true ;;
    replay_file)
      cp -n "$root"/tests/app/headless/data/*.rec "$dir"/ 2>/dev/null || true ;;
    session_script)
      find "$root/tests" "$root/docs" -name '*.script' -exec cp -n {} "$dir"/ \; 2>/dev/null || true
      printf 'expect MainMenu within 30s\npress PlayButton\nexpect LevelSelectionScreen\npress LevelSelectButton#1\nexpect Hud within 30s\nautoplay on\nhold 0 1 2s\ntap\ndump\nwait 60 frames\npress "Blast Radius"\nprint done\nquit\n' > "$dir/pilot.script" ;;
    asset_json)
      find "$root/content" -name '*.json' ! -path '*/levels/*' -print0 |
        while IFS= read -r -d '' f; do cp -n "$f" "$dir/$(echo "${f#"$root"/content/}" | tr / _)"; done ;;
    save_database)
      # Small save files: empty, with values of every type, with a table of another shape.
      if command -v python3 > /dev/null; then
        python3 - "$dir" <<'PY'
import os, sqlite3, sys
d = sys.argv[1]
def make(name, statements):
    path = os.path.join(d, name)
    if os.path.exists(path):
        return
    db = sqlite3.connect(path)
    for s in statements:
        db.execute(s)
    db.commit()
    db.close()
kv = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"
make("empty.db", [kv])
make("values.db", [kv, "INSERT INTO kv VALUES('LevelProgress', 3)", "INSERT INTO kv VALUES('Currency', 1200)",
                   "INSERT INTO kv VALUES('MasterVolume', 0.5)",
                   "INSERT INTO kv VALUES('AudioSettings', '{\"EnableMusic\":true,\"EnableSfx\":true,\"MasterVolume\":0.5}')",
                   "INSERT INTO kv VALUES('Blob', x'00ff')", "INSERT INTO kv VALUES('Big', 9000000000)"])
make("other-shape.db", ["CREATE TABLE kv(a, b, c)"])
PY
      fi ;;
  esac
}

status=0
printf '%-16s %10s %8s  %s\n' target runs cov result
for name in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds_for "$name" "$corpus"
  log="$build/fuzz-artifacts/$name.log"
  dict=()
  [[ "$name" != save_database && "$name" != save_values && "$name" != level_scene && "$name" != replay_file &&
     "$name" != session_script ]] &&
    dict=(-dict="$root/fuzz/json.dict")
  before=$(ls "$artifacts" | wc -l)
  set +e
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$exe" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" -len_control=0 \
    -timeout=60 -rss_limit_mb=4096 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 > "$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
  if ((rc == 0)); then
    result=ok
  else
    found=$(ls -t "$artifacts" | head -1)
    if (($(ls "$artifacts" | wc -l) > before)) && [[ -n "$found" ]]; then
      mkdir -p "$root/fuzz/corpus/$name"
      cp "$artifacts/$found" "$root/fuzz/corpus/$name/"
      found="$found (kept in fuzz/corpus/$name)"
    fi
    result="FAILED (exit $rc): $found — see $log"
    status=1
  fi
  printf '%-16s %10s %8s  %s\n' "$name" "$runs" "$cov" "$result"
done
exit $status
