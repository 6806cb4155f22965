#!/usr/bin/env python3
"""Writes the campaign map's layout: assets/prefabs/Map/LevelButton.json (one level button) and
assets/prefabs/Scene/CampainMap.json (the sea, and the strip of map parts). Run it again after
changing a number below; the output is committed, nothing runs it at build time.

The strip: PARTS parts, PART_WIDTH map units apart, each with BUTTONS level buttons on a winding
path at a constant step, over BUTTONS / 5 islands of five levels each. The map controller scales
the strip by the camera's size / 10 (0.9 at home), which turns map units into world units.

The map's page jump assumes two parts of equal width whose buttons are spaced evenly across the
part boundary: the first place after the last level is then exactly one button step right of it,
which is where the last page stops scrolling (the right edge of a 16:9 screen, see the controller)."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs")
PARTS = 2
PART_WIDTH = 228.0
BUTTONS = 60
STEP = PART_WIDTH / BUTTONS
ISLAND_LEVELS = 5
ISLAND_WIDTH = STEP * ISLAND_LEVELS
THEMES = ["grass", "grass", "sand", "sand", "snow", "snow", "dark", "dark", "grass", "sand", "snow", "dark"]
WAVES_PER_PART = 16


def r(v):
    return round(v, 3)


def button_pos(c):
    """Where button c of a part sits, in the part's units: an even step along x, a slow wave in y."""
    return (STEP * (c + 0.5), 1.0 * math.sin(2 * math.pi * c / 10))


def sprite(name, path, pos, z=0.0, **extra):
    node = {"name": name, "position": [r(pos[0]), r(pos[1]), z], "components": [dict({"type": "SpriteRenderer", "sprite": path})]}
    node.update(extra)
    return node


def bobbing(name, path, pos, z, bob=0.0, pulse=0.0, period=1.0, phase=0.0):
    node = sprite(name, path, pos, z)
    bob_c = {"type": "MapBob", "period": period}
    if bob:
        bob_c["bob"] = bob
    if pulse:
        bob_c["pulse"] = pulse
    if phase:
        bob_c["phase"] = phase
    node["components"].append(bob_c)
    return node


def level_button():
    marker = lambda name, path, phase: {"name": name, "active": False, "position": [0, 2.2, -0.1],
                                       "children": [bobbing("icon", path, (0, 0), 0, bob=0.18, period=1.6, phase=phase)]}
    return {
        "name": "LevelButton",
        "components": [{"type": "SpriteRenderer", "sprite": "Map/level_locked"}, {"type": "CircleCollider2D", "radius": 1.25}],
        "children": [
            {"name": "current", "active": False, "children": [
                bobbing("glow", "Map/level_glow", (0, 0), 0.3, pulse=0.08, period=1.4),
                bobbing("flag", "Map/level_flag", (0.65, 0.8), -0.15, bob=0.22, period=0.9),
            ]},
            sprite("active", "Map/level_open", (0, 0), -0.05),
            sprite("lock", "Map/level_lock", (0.85, -0.8), -0.12),
            sprite("done", "Map/level_done", (0.85, -0.8), -0.12, active=False),
            {"name": "txt_level", "position": [0, 0.05, -0.2],
             "components": [{"type": "TextMesh", "text": "0", "fontSize": 0.9, "color": "#ffffff",
                             "outlineWidth": 0.09, "outlineColor": "#2b1d14"}]},
            marker("reward_gold_chest", "Map/chest_gold", 0.0),
            marker("reward_rare_chest", "Map/chest_rare", 0.3),
            marker("reward_gem", "Map/gem", 0.6),
        ],
    }


def island(j):
    """Island j of a part: its art and the stepping stones from each of its buttons to the next."""
    cx, cy = ISLAND_WIDTH * (j + 0.5), 0.2
    theme = THEMES[j % len(THEMES)]
    variant = "ab"[j % 2]
    dots = []
    for k in range(ISLAND_LEVELS):
        c = j * ISLAND_LEVELS + k
        (x1, y1), (x2, y2) = button_pos(c), button_pos(c + 1)
        dots.append(sprite(f"stone{k}", "Map/path_dot", ((x1 + x2) / 2 - cx, (y1 + y2) / 2 - 0.3 - cy), -0.5))
    return {"name": f"isle{j}", "position": [r(cx), cy, 2],
            "components": [{"type": "SpriteRenderer", "sprite": f"Map/island_{theme}_{variant}"}], "children": dots}


def part(p):
    levels = [{"template": "Map/LevelButton", "name": f"level{c}", "position": [r(button_pos(c)[0]), r(button_pos(c)[1]), 0]}
              for c in range(BUTTONS)]
    waves = []
    for w in range(WAVES_PER_PART):
        x = PART_WIDTH * (w + 0.25) / WAVES_PER_PART
        y = 7.2 if w % 2 == 0 else -8.4
        waves.append(bobbing(f"wave{w}", "Map/wave", (x, y), 4, bob=0.12, period=2.4, phase=(w * 0.37) % 1))
    return {"name": f"part{p}", "position": [PART_WIDTH * p, 0, 0], "children": [
        {"name": "island", "children": [island(j) for j in range(BUTTONS // ISLAND_LEVELS)]},
        {"name": "levels", "children": levels},
        {"name": "sea", "children": waves},
    ]}


def campain_map():
    # The strip rests with its first button a little right of a 4:3 screen's left edge; the sea is
    # centred on the home camera and wide enough for any landscape screen.
    root_x = -12.0
    return {
        "name": "CampainMap",
        "position": [root_x, 0.8, 0],
        "children": [
            {"name": "sea", "position": [-root_x, 0.2, 20], "scale": 1.4,
             "components": [{"type": "SpriteRenderer", "sprite": "Map/sea"}]},
            {"name": "map", "components": [{"type": "CampainMapController", "sizePartMap": PART_WIDTH}],
             "children": [part(p) for p in range(PARTS)]},
        ],
    }


def write(path, doc):
    with open(os.path.join(ROOT, path), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    os.makedirs(os.path.join(ROOT, "Map"), exist_ok=True)
    write("Map/LevelButton.json", level_button())
    write("Scene/CampainMap.json", campain_map())
