#!/usr/bin/env python3
"""Prints the benchmark suite's key figures as one table.

Reads the Google Benchmark JSON files that tools/run-bench.sh writes (one per executable,
named after it without "bench_") and prints one line per figure: name, value, unit and the
reference or target it is held against, with "ok" / "MISSED" where the target is a bound.
Figures of benchmarks that did not run are left out. Exits nonzero when a benchmark reported
an error.

    tools/bench-summary.py build/release/bench/results
"""

import json
import pathlib
import re
import sys

# (file, benchmark name regex, counter, figure name, unit, reference text, bound)
# bound: None, or (op, value) with op "<=" or ">=" — checked and marked.
FIGURES = [
    ("match", r"BM_MatchFrameGrowth", "us_10x10", "match frame, 10x10 field", "us/frame", "", None),
    ("match", r"BM_MatchFrameGrowth", "us_30x30", "match frame, 30x30 field", "us/frame", "", None),
    ("match", r"BM_MatchFrameGrowth", "us_100x100", "match frame, 100x100 field", "us/frame", "", None),
    ("match", r"BM_MatchFrameGrowth", "ratio_30_10", "match frame growth 30x30 / 10x10", "x", "9x the tiles", None),
    ("match", r"BM_MatchFrameGrowth", "ratio_100_10", "match frame growth 100x100 / 10x10", "x", "100x the tiles", None),
    ("match", r"BM_MatchFrameGrowth", "game_us_10x10", "  of it the game, 10x10 field", "us/frame", "without the bot", None),
    ("match", r"BM_MatchFrameGrowth", "game_us_100x100", "  of it the game, 100x100 field", "us/frame", "without the bot", None),
    ("match", r"BM_MatchFrameGrowth", "game_ratio_100_10", "  game frame growth 100x100 / 10x10", "x", "100x the tiles", None),
    ("match", r"BM_MatchFrameGrowth", "bot_us_100x100", "  the bot's share, 100x100 field", "us/frame", "a stand-in player", None),
    ("match", r"BM_DefaultMatchFrame", "us_per_frame", "default match frame", "us/frame", "bot included", None),
    ("match", r"BM_DefaultMatchFrame", "game_us", "  of it the game", "us/frame", "target <= 7.5 (1.5x a ~5 us floor)", ("<=", 7.5)),
    ("match", r"BM_DefaultMatchFrame", "bot_us", "  the bot's share", "us/frame", "a stand-in player", None),
    ("match", r"BM_DefaultMatchFrame", "idle_step_us", "  an idle physics step of the level", "us/step", "part of the floor", None),
    ("match", r"BM_RealTimeFactor", "match_rtf", "real-time factor, default match", "game s / wall s", ">= 1 (real time)", (">=", 1.0)),
    ("match", r"BM_RealTimeFactor", "physics_rtf", "real-time factor, its bare physics", "game s / wall s", "", None),
    ("match", r"BM_RealTimeFactor", "match_over_physics", "match / bare physics", "x", "", None),
    ("match", r"BM_MatchAllocations", "allocs_per_frame", "heap allocations, steady match frame", "allocs/frame", "claim 0", ("<=", 0.0)),
    ("match", r"BM_MatchAllocations", "frames_with_allocs", "frames that allocated", "frames", "claim 0", ("<=", 0.0)),
    ("match", r"BM_MatchAllocations", "worst_frame_allocs", "worst frame's allocations", "allocs", "claim 0", ("<=", 0.0)),
    ("match", r"BM_PeakMemory", "peak_mib_100x100", "peak RSS, 100x100 match", "MiB", "", None),
    ("match", r"BM_PeakMemory", "peak_mib_empty", "peak RSS, empty world", "MiB", "baseline", None),
    ("match", r"BM_PeakMemory", "match_mib", "peak RSS over baseline, 100x100", "MiB", "", None),
    ("match", r"BM_PeakMemory", "peak_mib_256x256", "peak RSS, 256x256 match", "MiB", "", None),
    ("match", r"BM_PeakMemory", "kib_per_tile_100x100", "  over baseline per tile, 100x100", "KiB/tile", "", None),
    ("match", r"BM_PeakMemory", "kib_per_tile_256x256", "  over baseline per tile, 256x256", "KiB/tile", "target <= 3", ("<=", 3.0)),
    ("match", r"BM_FieldLoad", "us_per_tile", "battle load per field tile", "us/tile", "flat: linear load", None),
    ("match", r"BM_FieldLoad", "play_us_per_frame", "  then a second of play", "us/frame", "", None),
    ("battle", r"BM_BattlegroundFrameRatio", "ratio", "battle churn frame 100x100 / 10x10", "x", "target <= 2", ("<=", 2.0)),
    ("battle", r"BM_MatchFrameAllocations", "allocs_per_frame", "heap allocations, scripted battle", "allocs/frame", "claim 0", ("<=", 0.0)),
    ("ai", r"BM_OpponentFrame/1", "allocs_per_frame", "heap allocations, live opponent", "allocs/frame", "claim 0", ("<=", 0.0)),
    ("frame", r"BM_FrameVsVirtualLoop", "ratio", "frame of 10k updates / virtual loop", "x", "target <= 2", ("<=", 2.0)),
    ("frame", r"BM_FrameVsVirtualLoop", "allocs_per_frame", "heap allocations, 10k updates", "allocs/frame", "claim 0", ("<=", 0.0)),
    ("pool", r"BM_PoolSpawnReturn", "allocs_per_frame", "heap allocations, pool churn", "allocs/frame", "claim 0", ("<=", 0.0)),
    ("tween", r"BM_TweenVsPlainRatio", "tween_over_plain", "1000 tweens / plain loop", "x", "target <= 3", ("<=", 3.0)),
    ("physics_step", r"BM_FixedStepTilesVsMergedGround", "ratio", "fixed step per-tile / merged ground", "x", "", None),
    ("physics_blast", r"BM_BlastFlatness200vs10", "ratio", "blast query 200x200 / 10x10", "x", "", None),
    ("nav_path", r"BM_NavAgentPathVsBareDetour/walls:0", "ratio", "agent path / bare Detour, open ground", "x", "both take the ray", None),
    ("nav_path", r"BM_NavAgentPathVsBareDetour/walls:1", "ratio", "agent path / bare Detour, walls", "x", "both search", None),
    ("nav_path", r"BM_NavSurfaceBuild/side:10$", "us_per_tile", "navigation build, 10x10 level", "us/tile", "", None),
    ("nav_path", r"BM_NavSurfaceBuild/side:100$", "us_per_tile", "navigation build, 100x100 level", "us/tile", "", None),
    ("nav_path", r"BM_NavSurfaceBuild/side:256$", "us_per_tile", "navigation build, 256x256 level", "us/tile", "linear: flat in size", None),
    ("nav_path", r"BM_NavSurfaceBuild/side:256$", "bytes_per_tile", "navigation heap, 256x256 level", "B/tile", "target <= 3072", ("<=", 3072.0)),
    ("nav_carve", r"BM_CarveFrameVsMedianFrame", "worst_ratio", "worst carve frame / median frame", "x", "", None),
    ("nav_carve", r"BM_CarveFrameLeastOfRuns", "worst_ratio", "same, least time of 7 runs", "x", "target <= 2", ("<=", 2.0)),
    ("nav_carve", r"BM_CarveFrameLeastOfRuns", "worst_ratio_without_carve_physics", "  without the carve's physics part", "x", "the navigation side", None),
    ("nav_carve", r"BM_CarveFrameLeastOfRuns", "worst_excess_ratio", "  1 + what a carve adds over the frames around it", "x", "/ median", None),
]


def number(value):
    if value == int(value) and abs(value) < 1e6:
        return str(int(value))
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def main(argv):
    if len(argv) != 2:
        print("usage: bench-summary.py RESULTS_DIR", file=sys.stderr)
        return 2
    folder = pathlib.Path(argv[1])
    runs = {}
    errors = []
    for path in sorted(folder.glob("*.json")):
        text = path.read_text() if path.stat().st_size else ""
        if not text.strip():
            continue  # the filter left nothing of this executable to run
        try:
            data = json.loads(text)
        except (OSError, json.JSONDecodeError) as e:
            errors.append(f"{path}: not a benchmark result ({e})")
            continue
        runs[path.stem] = data.get("benchmarks", [])
        for b in runs[path.stem]:
            if b.get("error_occurred"):
                errors.append(f"bench_{path.stem} {b.get('name')}: {b.get('error_message', 'failed')}")

    rows = []
    for file, pattern, counter, name, unit, reference, bound in FIGURES:
        found = [b for b in runs.get(file, [])
                 if not b.get("error_occurred") and b.get("run_type", "iteration") == "iteration"
                 and re.match(pattern, b.get("name", "")) and counter in b]
        for b in found:
            value = float(b[counter])
            mark = ""
            if bound:
                op, limit = bound
                mark = "ok" if (value <= limit if op == "<=" else value >= limit) else "MISSED"
            # Several runs of one figure (arguments): each says which it is.
            label = name
            if len(found) > 1:
                args = [a for a in b["name"].split("/")[1:] if not a.startswith(("iterations:", "min_time:"))]
                label += " (" + "/".join(args) + ")"
            rows.append((label, number(value), unit, reference, mark))
    # Every --jobs point of the scaling run: its throughput, speed-up and efficiency.
    for b in runs.get("match", []):
        m = re.match(r"BM_JobsScaling/jobs:(\d+)", b.get("name", ""))
        if not m or b.get("error_occurred"):
            continue
        jobs = int(m.group(1))
        rows.append((f"autoplay --jobs {jobs}", number(b["matches_per_s"]), "matches/s", "", ""))
        if jobs > 1:
            rows.append((f"  speed-up over 1 job", number(b["speedup"]), "x", f"{jobs} (linear)", ""))
            rows.append((f"  efficiency", number(b["efficiency"]), "", "1.0 (linear)", ""))

    print()
    print("== summary")
    if rows:
        widths = [max(len(r[i]) for r in rows + [("figure", "value", "unit", "reference", "")]) for i in range(5)]
        header = ("figure", "value", "unit", "reference", "")
        for r in [header] + rows:
            print(f"{r[0]:<{widths[0]}}  {r[1]:>{widths[1]}}  {r[2]:<{widths[2]}}  {r[3]:<{widths[3]}}  {r[4]}".rstrip())
    else:
        print("(no figures: no benchmark of the summary ran)")
    for e in errors:
        print(f"error: {e}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
