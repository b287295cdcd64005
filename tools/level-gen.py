#!/usr/bin/env python3
"""Writes the season's level files (content/levels/level_<i>.json) from the table below.

Each row names a field shape and its size, the cell size, the match time, the reward, the
opponent's difficulty, where the spawners stand and whether a cannon does. The seed varies the
details a shape leaves open (where holes fall, where bridges cross); the same seed writes the
same files. The output is plain level files meant to be tuned by hand afterwards, so existing
files are left alone unless --force is given (or --only picks the levels to write again).

  tools/level-gen.py                     write the levels that do not exist yet
  tools/level-gen.py --force             write every level again (hand tuning is lost)
  tools/level-gen.py --only 3 7 --force  write levels 3 and 7 again
  tools/level-gen.py --check             only check the table: shapes connected, halves equal

Every field is point-symmetric (the far half is the near half turned half a turn), so both
sides start with the same ground; the player's things stand at the near end (-z), the
opponent's at the same places turned about the origin.
"""

import argparse
import json
import math
import random
import sys
from collections import deque
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVELS = ROOT / "content" / "levels"
SEQUENCE = ROOT / "content" / "flow"

PLATFORM_DEPTH = 4.0   # the base behind each end of the field
PLATFORM_MIN_WIDTH = 11.0
LEDGE_WIDTH = 3.6      # a side ledge beside the field, joined to the base
SPAWNER_BACK = 2.4     # spawners stand this far behind the field's edge
START_BACK = 1.0       # the characters start this far behind it
GRAVITY = 9.81

# ---- shapes: each returns the rows far row first, '#' a tile and '.' a hole ----------------


def grid(cols, rows, visible):
    """Rows (far row first) of the cells for which visible(col, row) holds; row 0 is the near row."""
    return ["".join("#" if visible(c, r) else "." for c in range(cols)) for r in reversed(range(rows))]


def rect(cols, rows, rng, **_):
    return grid(cols, rows, lambda c, r: True)


def corners(cols, rows, rng, cut=1, **_):
    """A rectangle with its corners cut (cut cells along each edge)."""
    def visible(c, r):
        dx = min(c, cols - 1 - c)
        dz = min(r, rows - 1 - r)
        return dx + dz >= cut
    return grid(cols, rows, visible)


def holes(cols, rows, rng, count=4, margin=2, **_):
    """A rectangle with holes from the start, scattered over the near half and turned onto the far."""
    cells = [[True] * cols for _ in range(rows)]
    placed = 0
    tries = 0
    while placed < count and tries < 1000:
        tries += 1
        c = rng.randrange(1, cols - 1)
        r = rng.randrange(margin, rows // 2)
        if not cells[r][c]:
            continue
        # Holes never touch each other, so every hole can be walked around.
        if any(not cells[r + dr][c + dc] for dr in (-1, 0, 1) for dc in (-1, 0, 1)
               if 0 <= r + dr < rows and 0 <= c + dc < cols):
            continue
        cells[r][c] = False
        cells[rows - 1 - r][cols - 1 - c] = False
        placed += 1
    return grid(cols, rows, lambda c, r: cells[r][c])


def diamond(cols, rows, rng, tip=2, **_):
    """A diamond, its near and far tips tip cells wide where the bases join it."""
    half_w = cols / 2.0
    half_h = rows / 2.0
    def visible(c, r):
        x = abs(c + 0.5 - half_w) / half_w
        z = abs(r + 0.5 - half_h) / half_h
        inside = x + z <= 1.0 + 0.5 / half_w
        tip_cell = (r == 0 or r == rows - 1) and abs(c + 0.5 - half_w) <= tip / 2.0
        return inside or tip_cell
    return grid(cols, rows, visible)


def neck(cols, rows, rng, width=4, **_):
    """An hourglass: full at both ends, narrowing to width cells across the middle."""
    def visible(c, r):
        t = abs(r + 0.5 - rows / 2.0) / (rows / 2.0)  # 0 in the middle, 1 at the ends
        w = width + (cols - width) * min(1.0, t * 1.6)
        return abs(c + 0.5 - cols / 2.0) <= w / 2.0
    return grid(cols, rows, visible)


def islands(cols, rows, rng, gap=2, bridges=2, split=False, **_):
    """Two islands (four with split) parted by gaps of gap cells and joined by one-tile bridges."""
    mid = rows // 2
    gap_rows = set(range(mid - gap // 2, mid - gap // 2 + gap))
    # With split, a channel two cells wide parts each side's left and right islands.
    gap_cols = {cols // 2 - 1, cols - cols // 2} if split else set()
    # Bridges across the middle gap: on the near half's columns, turned onto the far half's.
    choices = list(range(1, cols - 1))
    if split:
        choices = [c for c in choices if all(abs(c - g) > 1 for g in gap_cols)]
    rng.shuffle(choices)
    across = set()
    for c in choices:
        if len(across) >= bridges:
            break
        if all(abs(c - b) > 1 and abs((cols - 1 - c) - b) > 1 for b in across) or c == cols - 1 - c:
            across.add(c)
            across.add(cols - 1 - c)
    def visible(c, r):
        if r in gap_rows:
            return c in across
        if c in gap_cols and r not in (1, rows - 2):
            # The left and right islands of a side meet on a bridge near the base.
            return False
        return True
    mask = grid(cols, rows, visible)
    return mask


def l_halves(cols, rows, rng, arm=None, base=None, **_):
    """Each side's ground an L: a full strip at its end and an arm up one side; the two arms
    overlap in the middle, so the field reads as a Z."""
    arm = arm or (cols * 3 + 4) // 5
    base = base or rows // 4
    def visible(c, r):
        if r < base or r >= rows - base:
            return True
        if r < rows // 2:
            return c < arm
        return c >= cols - arm
    return grid(cols, rows, visible)


def ring(cols, rows, rng, inner_w=4, inner_h=4, **_):
    """A rectangle around a lake in the middle."""
    def visible(c, r):
        return not (abs(c + 0.5 - cols / 2.0) <= inner_w / 2.0 and abs(r + 0.5 - rows / 2.0) <= inner_h / 2.0)
    return grid(cols, rows, visible)


def moat(cols, rows, rng, crossings=3, width=1, **_):
    """A rectangle with a moat across the middle, crossed by a few causeways width cells wide."""
    mid = rows // 2
    moat_rows = {mid - 1, mid}
    spans = []
    step = cols / float(crossings)
    for i in range(crossings):
        centre = int(step * (i + 0.5))
        spans.extend(range(centre - width // 2, centre - width // 2 + width))
    spans = set(spans) | {cols - 1 - c for c in spans}
    return grid(cols, rows, lambda c, r: r not in moat_rows or c in spans)


def cross(cols, rows, rng, arm=4, **_):
    """A plus: a band along each axis, arm cells wide."""
    def visible(c, r):
        return abs(c + 0.5 - cols / 2.0) <= arm / 2.0 or abs(r + 0.5 - rows / 2.0) <= arm / 2.0 \
            or r < 2 or r >= rows - 2
    return grid(cols, rows, visible)


def comb(cols, rows, rng, teeth=3, **_):
    """A rectangle whose middle rows are cut into lanes by hole columns."""
    walls = set()
    step = cols / float(teeth + 1)
    for i in range(1, teeth + 1):
        walls.add(int(round(step * i)) - (1 if i > teeth / 2 else 0))
    walls |= {cols - 1 - c for c in walls}
    def visible(c, r):
        middle = rows // 4 <= r < rows - rows // 4
        return not (middle and c in walls and r not in (rows // 2 - 1, rows // 2))
    return grid(cols, rows, visible)


SHAPES = {
    "rect": rect, "corners": corners, "holes": holes, "diamond": diamond, "neck": neck,
    "islands": islands, "l": l_halves, "ring": ring, "moat": moat, "cross": cross, "comb": comb,
}

# ---- the season ------------------------------------------------------------------------------
# name, shape (and its options), columns, rows, cell size, match time, reward,
# difficulty (level, smartness, spread), spawners ("back", "wide", "side"), cannon

SEASON = [
    ("the meadow", ("rect", {}), 8, 10, 1.25, 60, 100, (0, 0.25, "Uniform"), "back", False),
    ("the narrow pass", ("neck", {"width": 3}), 14, 16, 1.0, 62, 130, (1, 0.26, "Uniform"), "side", False),
    ("the crossroads", ("cross", {"arm": 4}), 14, 14, 1.0, 64, 160, (1, 0.27, "Random"), "back", False),
    ("the hourglass", ("neck", {"width": 4}), 12, 14, 1.0, 66, 190, (1, 0.28, "Uniform"), "back", False),
    ("the first cannon", ("neck", {"width": 4}), 14, 16, 1.0, 68, 220, (2, 0.3, "Uniform"), "back", True),
    ("the four isles", ("islands", {"gap": 2, "bridges": 2, "split": True}), 12, 14, 1.25, 70, 250, (2, 0.31, "Uniform"), "back", False),
    ("the big tiles", ("corners", {"cut": 1}), 10, 12, 1.5, 72, 280, (2, 0.32, "Uniform"), "back", False),
    ("the gun line", ("corners", {"cut": 2}), 18, 10, 1.0, 74, 310, (3, 0.33, "Uniform"), "wide", True),
    ("the lake", ("ring", {"inner_w": 4, "inner_h": 4}), 12, 14, 1.0, 76, 340, (3, 0.34, "Random"), "back", False),
    ("the atoll", ("ring", {"inner_w": 6, "inner_h": 4}), 14, 14, 1.25, 78, 370, (3, 0.35, "Uniform"), "wide", False),
    ("the battery", ("moat", {"crossings": 2, "width": 2}), 12, 14, 1.0, 80, 400, (3, 0.36, "Uniform"), "back", True),
    ("the fine grid", ("holes", {"count": 4}), 16, 18, 0.75, 82, 430, (3, 0.37, "Random"), "back", False),
    ("the archipelago", ("islands", {"gap": 2, "bridges": 2, "split": True}), 14, 16, 1.25, 84, 460, (4, 0.38, "Random"), "wide", False),
    ("the causeways", ("moat", {"crossings": 3, "width": 1}), 12, 14, 1.25, 86, 490, (4, 0.39, "Uniform"), "back", False),
    ("the two isles", ("islands", {"gap": 2, "bridges": 2}), 10, 14, 1.25, 88, 520, (4, 0.4, "Uniform"), "back", False),
    ("the lanes", ("comb", {"teeth": 2}), 14, 16, 1.0, 90, 550, (4, 0.41, "Random"), "side", False),
    ("the gun yard", ("rect", {}), 10, 12, 1.0, 92, 580, (4, 0.42, "Uniform"), "back", True),
    ("the zigzag", ("l", {}), 12, 16, 1.0, 94, 610, (4, 0.44, "Uniform"), "back", False),
    ("the long road", ("rect", {}), 6, 18, 1.0, 96, 640, (4, 0.45, "Uniform"), "back", False),
    ("the long march", ("holes", {"count": 3}), 8, 22, 1.0, 98, 670, (4, 0.46, "Uniform"), "back", False),
    ("the bridges", ("islands", {"gap": 2, "bridges": 3}), 12, 16, 1.25, 100, 700, (4, 0.48, "Random"), "back", False),
    ("the cannon hill", ("diamond", {"tip": 4}), 12, 14, 1.0, 102, 730, (4, 0.49, "Uniform"), "back", True),
    ("the tideline", ("holes", {"count": 4, "margin": 1}), 20, 10, 1.0, 104, 760, (4, 0.5, "Uniform"), "wide", False),
    ("the twin ponds", ("holes", {"count": 2}), 10, 12, 1.0, 106, 790, (4, 0.51, "Uniform"), "back", False),
    ("the long cannon", ("rect", {}), 8, 20, 1.0, 108, 820, (4, 0.52, "Uniform"), "back", True),
    ("the fortress", ("cross", {"arm": 6}), 14, 16, 1.0, 110, 850, (4, 0.53, "Uniform"), "side", False),
    ("the beach", ("corners", {"cut": 2}), 16, 8, 1.0, 112, 880, (4, 0.56, "Uniform"), "wide", False),
    ("the siege", ("diamond", {"tip": 4}), 14, 16, 1.0, 114, 910, (4, 0.59, "Uniform"), "side", True),
    ("the small stones", ("diamond", {"tip": 4}), 18, 20, 0.75, 116, 940, (4, 0.62, "Random"), "back", False),
    ("the lawn", ("corners", {"cut": 1}), 10, 12, 1.0, 118, 970, (4, 0.65, "Random"), "back", False),
    ("the diamond", ("diamond", {"tip": 4}), 12, 14, 1.0, 120, 1000, (4, 0.68, "Random"), "wide", False),
    ("the last stand", ("corners", {"cut": 1}), 10, 12, 1.25, 122, 1030, (4, 0.7, "Uniform"), "back", False),
]

# ---- checks ----------------------------------------------------------------------------------


def connected(mask):
    cells = {(c, r) for r, line in enumerate(mask) for c, ch in enumerate(line) if ch == "#"}
    if not cells:
        return False
    start = next(iter(cells))
    seen = {start}
    todo = deque([start])
    while todo:
        c, r = todo.popleft()
        for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            if n in cells and n not in seen:
                seen.add(n)
                todo.append(n)
    return len(seen) == len(cells)


def symmetric(mask):
    flat = "".join(mask)
    return flat == flat[::-1]


def check(index, name, mask):
    problems = []
    if not connected(mask):
        problems.append("the field falls apart")
    if not symmetric(mask):
        problems.append("the halves differ")
    if "#" not in mask[0] or "#" not in mask[-1]:
        problems.append("an end row has no tile for the base to join")
    return [f"level {index} ({name}): {p}" for p in problems]

# ---- geometry --------------------------------------------------------------------------------


def point(x, z):
    return {"x": round(x, 2), "y": 0.0, "z": round(z, 2)}


def turned(p):
    return {"x": round(-p["x"], 2) + 0.0, "y": 0.0, "z": round(-p["z"], 2) + 0.0}


def box(cx, cz, sx, sz):
    return {"center": {"x": round(cx, 2), "y": -0.3, "z": round(cz, 2)},
            "size": {"x": round(sx, 2), "y": 0.6, "z": round(sz, 2)}}


def turned_box(b):
    c = b["center"]
    return {"center": {"x": round(-c["x"], 2) + 0.0, "y": c["y"], "z": round(-c["z"], 2) + 0.0},
            "size": dict(b["size"])}


def near_row_span(mask, cell, width):
    """x range of the near row's tiles (the row the base joins)."""
    line = mask[-1]
    cols = [c for c, ch in enumerate(line) if ch == "#"]
    left = -width / 2.0 + cols[0] * cell
    right = -width / 2.0 + (cols[-1] + 1) * cell
    return left, right


def layout(mask, cell, spawners, rng):
    """The player's side and its platforms (the opponent's are these turned about the origin)."""
    cols = len(mask[0])
    rows = len(mask)
    width = cols * cell
    depth = rows * cell
    edge = -depth / 2.0
    base_width = max(width, PLATFORM_MIN_WIDTH)
    platforms = [box(0.0, edge - PLATFORM_DEPTH / 2.0, base_width, PLATFORM_DEPTH)]
    spawn_z = edge - SPAWNER_BACK
    if spawners == "wide":
        # Far apart at the corners of a wide base: a walk between filling up on each.
        spread = base_width / 2.0 - 1.8
        brick = point(-spread, spawn_z)
        bomb = point(spread, spawn_z)
    elif spawners == "side":
        # The bombs stand up a ledge beside the player's half: every bomb run walks up to them.
        reach = min(depth / 2.0 - 1.0, 6.0 + rng.choice([0.0, 0.5, 1.0, 1.5]))
        ledge_x = width / 2.0 + LEDGE_WIDTH / 2.0
        platforms.append(box(ledge_x, edge + reach / 2.0, LEDGE_WIDTH, reach))
        # The base reaches out under the ledge's foot, so both are one walkable piece.
        left = -base_width / 2.0
        right = max(base_width / 2.0, width / 2.0 + LEDGE_WIDTH)
        platforms[0] = box((left + right) / 2.0, edge - PLATFORM_DEPTH / 2.0, right - left, PLATFORM_DEPTH)
        brick = point(-3.2, spawn_z)
        bomb = point(ledge_x, edge + reach - 1.8)
    else:
        brick = point(-3.2, spawn_z)
        bomb = point(3.2, spawn_z)
    side = {
        "start": point(0.0, edge - START_BACK),
        "brickSpawner": brick,
        "bombSpawner": bomb,
        "brickCollectionPoint": dict(brick),
        "bombCollectionPoint": dict(bomb),
    }
    return side, platforms


def cannon_for(cell, rows):
    depth = rows * cell
    at = point(0.0, -depth / 2.0 - 3.3)
    # Fast enough to lob a ball onto the far row on the flat arc, with a little to spare.
    reach = depth + 3.3
    speed = math.sqrt(GRAVITY * reach) * 1.15
    return {"position": at, "launchSpeed": round(speed, 1)}

# ---- writing ---------------------------------------------------------------------------------


def fmt_point(p):
    return '{ "x": %s, "y": %s, "z": %s }' % (num(p["x"]), num(p["y"]), num(p["z"]))


def num(v):
    v = float(v)
    if v == 0.0:
        v = 0.0
    text = repr(round(v, 2))
    return text


def fmt_box(b):
    return '{ "center": %s, "size": %s }' % (fmt_point(b["center"]), fmt_point(b["size"]))


def fmt_side(side):
    keys = ["start", "brickSpawner", "bombSpawner", "brickCollectionPoint", "bombCollectionPoint"]
    lines = ['    "%s": %s' % (k, fmt_point(side[k])) for k in keys]
    return "{\n" + ",\n".join(lines) + "\n  }"


def render(level):
    out = ["{"]
    out.append('  "name": %s,' % json.dumps(level["name"]))
    g = level["grid"]
    out.append('  "grid": {')
    out.append('    "columns": %d,' % g["columns"])
    out.append('    "rows": %d,' % g["rows"])
    out.append('    "cellSize": %s,' % num(g["cellSize"]))
    out.append('    "cells": [')
    out.append(",\n".join('      "%s"' % line for line in g["cells"]))
    out.append("    ]")
    out.append("  },")
    out.append('  "matchTime": %d,' % level["matchTime"])
    out.append('  "reward": %d,' % level["reward"])
    d = level["difficulty"]
    out.append('  "difficulty": {')
    out.append('    "level": %d,' % d["level"])
    out.append('    "smartness": %s,' % num(d["smartness"]))
    out.append('    "distribution": "%s"' % d["distribution"])
    out.append("  },")
    out.append('  "player": %s,' % fmt_side(level["player"]))
    out.append('  "opponent": %s,' % fmt_side(level["opponent"]))
    out.append('  "platforms": [')
    out.append(",\n".join("    " + fmt_box(b) for b in level["platforms"]))
    out.append("  ],")
    tail = '  "fallTrigger": %s' % fmt_box(level["fallTrigger"])
    if level.get("cannons"):
        out.append(tail + ",")
        out.append('  "cannons": [')
        out.append(",\n".join('    { "position": %s, "launchSpeed": %s }' % (fmt_point(c["position"]),
                                                                           num(c["launchSpeed"]))
                              for c in level["cannons"]))
        out.append("  ]")
    else:
        out.append(tail)
    out.append("}")
    return "\n".join(out) + "\n"


def build(index, row, seed):
    name, (shape, options), cols, rows, cell, time, reward, difficulty, spawners, cannon = row
    rng = random.Random(f"{seed}:{name}")  # a level's details stay put when the table is reordered
    mask = SHAPES[shape](cols, rows, rng, **options)
    player, platforms = layout(mask, cell, spawners, rng)
    opponent = {k: turned(v) for k, v in player.items()}
    platforms = platforms + [turned_box(b) for b in platforms]
    extent = max(cols, rows) * cell + 2 * PLATFORM_DEPTH + 2 * LEDGE_WIDTH + 20.0
    level = {
        "name": "Level %d: %s" % (index, name),
        "grid": {"columns": cols, "rows": rows, "cellSize": cell, "cells": mask},
        "matchTime": time,
        "reward": reward,
        "difficulty": {"level": difficulty[0], "smartness": difficulty[1], "distribution": difficulty[2]},
        "player": player,
        "opponent": opponent,
        "platforms": platforms,
        "fallTrigger": {"center": {"x": 0.0, "y": -4.0, "z": 0.0},
                        "size": {"x": round(extent, 1), "y": 2.0, "z": round(extent, 1)}},
    }
    if cannon:
        level["cannons"] = [cannon_for(cell, rows)]
    return level, mask


def write_sequence(count):
    folder = SEQUENCE / "levels"
    for i in range(count):
        (folder / f"Level{i}.json").write_text(
            '{\n  "type": "SceneRef",\n  "m_ScenePath": "levels/level_%d"\n}\n' % i)
    # Only the level list is rewritten; the rest of the sequence (the loop index) stays authored.
    sequence = SEQUENCE / "Sequence.json"
    text = sequence.read_text()
    start = text.index('"m_Levels": [')
    end = text.index("]", start) + 1
    entries = ",\n".join(f'    "flow/levels/Level{i}"' for i in range(count))
    sequence.write_text(text[:start] + '"m_Levels": [\n' + entries + "\n  ]" + text[end:])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=19, help="seed of the shapes' details (default 19)")
    parser.add_argument("--only", type=int, nargs="*", help="levels to write (default: all)")
    parser.add_argument("--force", action="store_true", help="overwrite level files that exist")
    parser.add_argument("--check", action="store_true", help="check the table and write nothing")
    args = parser.parse_args()

    problems = []
    chosen = args.only if args.only else range(len(SEASON))
    for i in chosen:
        if not 0 <= i < len(SEASON):
            parser.error(f"there is no level {i} (the season has {len(SEASON)})")
        level, mask = build(i, SEASON[i], args.seed)
        problems += check(i, SEASON[i][0], mask)
        if args.check or problems:
            continue
        path = LEVELS / f"level_{i}.json"
        if path.exists() and not args.force:
            print(f"{path.relative_to(ROOT)}: exists, left alone (--force writes it again)")
            continue
        path.write_text(render(level))
        print(f"{path.relative_to(ROOT)}: {level['name']}")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    if not args.check and not args.only:
        write_sequence(len(SEASON))
    return 0


if __name__ == "__main__":
    sys.exit(main())
