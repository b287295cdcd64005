#!/usr/bin/env python3
"""Measures this tree against a baseline commit built beside it, figure by figure.

The baseline's source is exported with `git archive` into BUILD/baseline-<commit>/src and built
there with the release preset (tests off); later runs reuse it. Each row of the rows file
(bench/compare.rows documents the format) runs on both sides in turns (baseline, tree, baseline,
tree, ...), so that machine noise lands on both alike; a side's figure is the least of its runs.
Prints both sides, the ratio and whether each target holds; exits 1 when a target is missed or
a command failed.

    tools/bench-compare.py [--baseline COMMIT] [--runs N] [--rows FILE] [--only TEXT] TREE_BUILD
"""

import argparse
import json
import os
import pathlib
import re
import resource
import shlex
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_BASELINE = "660fc6f"
MEASURES = ("wall", "cpu", "frame", "last")
GAME_TIME = re.compile(r"([0-9.]+) s of game time")
NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


class RowError(Exception):
    pass


class MissingCounter(RowError):
    """A benchmark that ran but reported no such counter: on the baseline, one it did not have yet."""


def parse_target(text, where):
    bounds = []
    if text == "-":
        return bounds
    for part in text.split(","):
        m = re.fullmatch(r"\s*(speedup>=|<=|>=)\s*([0-9.]+)\s*", part)
        if not m:
            raise RowError(f"{where}: target '{part.strip()}' is not speedup>=X, <=X or >=X")
        bounds.append((m.group(1), float(m.group(2))))
    return bounds


def read_rows(path):
    rows = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        where = f"{path}:{number}"
        fields = [f.strip() for f in line.split("|", 4)]
        if len(fields) != 5 or not all(fields):
            raise RowError(f"{where}: expected 'name | unit | measure | target | command'")
        name, unit, measure, target, command = fields
        if measure not in MEASURES and not measure.startswith("bench:"):
            raise RowError(f"{where}: measure '{measure}' is not one of {', '.join(MEASURES)}, bench:COUNTER")
        rows.append({"name": name, "unit": unit, "measure": measure,
                     "bounds": parse_target(target, where), "command": command})
    return rows


def allowed_cpus():
    try:
        return sorted(os.sched_getaffinity(0))
    except AttributeError:
        return list(range(os.cpu_count() or 1))


def build_baseline(commit, folder):
    src = folder / "src"
    marker = folder / "exported"
    if not marker.exists():
        print(f"compare: exporting {commit} into {src}", flush=True)
        subprocess.run(["rm", "-rf", str(src)], check=True)
        src.mkdir(parents=True)
        archive = subprocess.Popen(["git", "-C", str(ROOT), "archive", commit], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", str(src)], stdin=archive.stdout, check=True)
        if archive.wait() != 0:
            raise RowError(f"git archive {commit} failed")
        marker.write_text(commit + "\n")
    print(f"compare: building {commit} (release) in {src / 'build/release'}", flush=True)
    subprocess.run(["cmake", "--preset", "release", "-DGB_BUILD_TESTS=OFF"], cwd=src, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "-j", str(os.cpu_count() or 2)], cwd=src,
                   check=True, stdout=subprocess.DEVNULL)
    return src, src / "build" / "release"


def expand(command, side):
    cpus = allowed_cpus()
    values = {"exe": str(side["build"] / "app" / "groundbreak"), "build": str(side["build"]),
              "src": str(side["src"]), "cpu": str(cpus[-1]), "cpus4": ",".join(map(str, cpus[-4:]))}
    try:
        return command.format(**values)
    except (KeyError, IndexError) as e:
        raise RowError(f"unknown placeholder {e} in: {command}")


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_once(command, json_out, side):
    """Runs a command on one side; returns (wall seconds, CPU seconds, its output or its benchmark JSON)."""
    text = expand(command, side)
    args = shlex.split(text)
    out_file = None
    if json_out:
        out_file = tempfile.NamedTemporaryFile(suffix=".json", delete=False)
        out_file.close()
        args += [f"--benchmark_out={out_file.name}", "--benchmark_out_format=json"]
    # Saves and notices of a run go to a folder of its own, never to the user's.
    with tempfile.TemporaryDirectory(prefix="gb-compare-") as data:
        env = dict(os.environ, XDG_DATA_HOME=data)
        start = time.perf_counter()
        cpu_start = children_cpu()
        done = subprocess.run(args, cwd=side["src"], env=env, capture_output=True, text=True)
        wall = time.perf_counter() - start
        cpu = children_cpu() - cpu_start
    if done.returncode != 0:
        raise RowError(f"'{text}' exited {done.returncode}: {done.stderr.strip()[-400:]}")
    output = done.stdout
    if out_file:
        output = pathlib.Path(out_file.name).read_text()
        os.unlink(out_file.name)
    return wall, cpu, output


def figure(measure, wall, cpu, output, text):
    if measure == "wall":
        return wall
    if measure == "cpu":
        return cpu
    if measure == "frame":
        m = GAME_TIME.search(output)
        if not m or float(m.group(1)) <= 0:
            raise RowError(f"'{text}' printed no 'N s of game time'")
        return wall * 1e6 / (float(m.group(1)) * 60.0)
    if measure == "last":
        found = NUMBER.findall(output)
        if not found:
            raise RowError(f"'{text}' printed no number")
        return float(found[-1])
    counter = measure.split(":", 1)[1]
    # A filter that matches nothing writes no JSON at all: the benchmark is not there.
    for b in (json.loads(output) if output.strip() else {}).get("benchmarks", []):
        if b.get("error_occurred"):
            raise RowError(f"'{text}': {b.get('error_message', 'failed')}")
        if counter in b:
            return float(b[counter])
    raise MissingCounter(f"'{text}' reported no counter '{counter}'")


def holds(bounds, tree, base):
    marks = []
    for op, limit in bounds:
        if op == "speedup>=":
            marks.append(tree > 0 and base / tree >= limit)
        elif op == "<=":
            marks.append(tree <= limit)
        else:
            marks.append(tree >= limit)
    return marks


def number(value):
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def main(argv):
    parser = argparse.ArgumentParser(description="Compare this tree with a baseline commit.")
    parser.add_argument("tree_build", type=pathlib.Path, help="this tree's release build folder")
    parser.add_argument("--baseline", default=DEFAULT_BASELINE, help="commit to compare with")
    parser.add_argument("--runs", type=int, default=5, help="runs of each side per command")
    parser.add_argument("--rows", type=pathlib.Path, default=ROOT / "bench" / "compare.rows")
    parser.add_argument("--only", default="", help="rows whose name contains this text")
    args = parser.parse_args(argv[1:])
    try:
        rows = [r for r in read_rows(args.rows) if args.only in r["name"]]
        if not rows:
            raise RowError(f"no row of {args.rows} matches '{args.only}'")
        tree = {"label": "tree", "src": ROOT, "build": args.tree_build.resolve()}
        folder = args.tree_build.resolve().parent / f"baseline-{args.baseline}"
        base_src, base_build = build_baseline(args.baseline, folder)
        base = {"label": args.baseline, "src": base_src, "build": base_build}
        # Rows of one command share its runs (a benchmark's JSON, or a plain run's output).
        commands = {}
        for r in rows:
            commands.setdefault((r["command"], r["measure"].startswith("bench:")), []).append(r)
        samples = {}  # (row id, side label) -> figures
        for (command, json_out), group in commands.items():
            print(f"compare: {args.runs} x 2 runs of: {command}", flush=True)
            for _ in range(max(1, args.runs)):
                for side in (base, tree):
                    wall, cpu, output = run_once(command, json_out, side)
                    for r in group:
                        try:
                            value = figure(r["measure"], wall, cpu, output, command)
                        except MissingCounter:
                            # A figure the baseline cannot give is shown for the tree alone, so
                            # long as its target is the tree's own value, not a ratio.
                            if side is tree or any(op == "speedup>=" for op, _ in r["bounds"]):
                                raise
                            continue
                        samples.setdefault((id(r), side["label"]), []).append(value)
    except (RowError, subprocess.CalledProcessError, OSError, json.JSONDecodeError) as e:
        print(f"compare: {e}", file=sys.stderr)
        return 1

    table = [("figure", args.baseline, "tree", "unit", "ratio", "target", "")]
    missed = False
    for r in rows:
        base_runs = samples.get((id(r), base["label"]))
        b = min(base_runs) if base_runs else None
        t = min(samples[(id(r), tree["label"])])
        marks = holds(r["bounds"], t, b)
        missed |= not all(marks)
        target = ", ".join(f"{op}{limit:g}" for op, limit in r["bounds"]) or ""
        mark = "" if not marks else ("ok" if all(marks) else "MISSED")
        ratio = f"{b / t:.2f}x" if b is not None and t > 0 else "-"
        table.append((r["name"], number(b) if b is not None else "-", number(t), r["unit"], ratio, target, mark))
    print()
    print(f"== compare: {args.baseline} against this tree (least of {args.runs} runs a side, taken in turns)")
    widths = [max(len(row[i]) for row in table) for i in range(7)]
    for row in table:
        print(f"{row[0]:<{widths[0]}}  {row[1]:>{widths[1]}}  {row[2]:>{widths[2]}}  {row[3]:<{widths[3]}}  "
              f"{row[4]:>{widths[4]}}  {row[5]:<{widths[5]}}  {row[6]}".rstrip())
    print("ratio: baseline ÷ tree (above 1: the tree is faster where less is better)")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
