#!/usr/bin/env python3
"""Draws the campaign map's art into assets/sprites/Map/ (SVG, the house style: flat fills, a bold
dark outline, a soft top-lit gradient, a highlight). Run it again after changing a recipe; the
output is committed, nothing runs it at build time.

Sizes: every sprite carries data-ppu, so its size in map units is its pixel size / ppu."""
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "Map")
INK = "#2b1d14"


def svg(name, w, h, body, ppu=100, pivot=None, note=""):
    attrs = f'data-ppu="{ppu}"' + (f' data-pivot="{pivot[0]} {pivot[1]}"' if pivot else "")
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" {attrs}>\n'
            f"  <!-- {note} -->\n{body}</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def grad(gid, top, bottom, y1, y2):
    """A top-lit vertical gradient from y1 to y2 (image units: the rasteriser wants user space)."""
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{y1:.0f}" x2="0" y2="{y2:.0f}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def blob(cx, cy, rx, ry, seed, wobble=0.12, n=14):
    """A smooth closed outline around an ellipse, as a path of quadratic curves."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1 + rnd.uniform(-wobble, wobble)
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    d = f"M{mids[-1][0]:.1f} {mids[-1][1]:.1f} "
    for i in range(n):
        d += f"Q{pts[i][0]:.1f} {pts[i][1]:.1f} {mids[i][0]:.1f} {mids[i][1]:.1f} "
    return d + "Z"


THEMES = {
    # top gradient, bottom of the top, cliff, cliff shade, rim highlight
    "grass": ("#9be05a", "#5dae34", "#a8703f", "#7a4e2a", "#d6ff9e"),
    "sand": ("#ffe29a", "#e9b65c", "#c98a45", "#94602c", "#fff4c8"),
    "snow": ("#ffffff", "#cfe4f2", "#8ea7bd", "#627a91", "#ffffff"),
    "dark": ("#8a76a8", "#56456f", "#4a3a52", "#2f2336", "#c6b2e8"),
}


def tree(x, y, s, theme, rnd):
    if theme == "grass":
        return (f'<rect x="{x - 5 * s:.1f}" y="{y - 18 * s:.1f}" width="{10 * s:.1f}" height="{22 * s:.1f}" rx="{3 * s:.1f}" fill="#7a4e2a" stroke="{INK}" stroke-width="5"/>'
                f'<circle cx="{x:.1f}" cy="{y - 34 * s:.1f}" r="{24 * s:.1f}" fill="#3f8f2a" stroke="{INK}" stroke-width="6"/>'
                f'<circle cx="{x - 6 * s:.1f}" cy="{y - 40 * s:.1f}" r="{11 * s:.1f}" fill="#6cc43e"/>')
    if theme == "sand":
        if rnd.random() < 0.5:  # a palm
            fr = "".join(f'<path d="M{x:.1f} {y - 46 * s:.1f} q{dx * s:.1f} {-14 * s:.1f} {dx * 2 * s:.1f} {8 * s:.1f}" fill="none" stroke="{INK}" stroke-width="{13 * s:.1f}" stroke-linecap="round"/>'
                         f'<path d="M{x:.1f} {y - 46 * s:.1f} q{dx * s:.1f} {-14 * s:.1f} {dx * 2 * s:.1f} {8 * s:.1f}" fill="none" stroke="#4fae3a" stroke-width="{7 * s:.1f}" stroke-linecap="round"/>'
                         for dx in (-16, -8, 8, 16))
            return (f'<path d="M{x - 4 * s:.1f} {y:.1f} Q{x + 6 * s:.1f} {y - 24 * s:.1f} {x:.1f} {y - 46 * s:.1f}" fill="none" stroke="{INK}" stroke-width="{12 * s:.1f}" stroke-linecap="round"/>'
                    f'<path d="M{x - 4 * s:.1f} {y:.1f} Q{x + 6 * s:.1f} {y - 24 * s:.1f} {x:.1f} {y - 46 * s:.1f}" fill="none" stroke="#b5803f" stroke-width="{6 * s:.1f}" stroke-linecap="round"/>' + fr)
        return (f'<rect x="{x - 7 * s:.1f}" y="{y - 40 * s:.1f}" width="{14 * s:.1f}" height="{42 * s:.1f}" rx="{7 * s:.1f}" fill="#4f9e3a" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M{x - 7 * s:.1f} {y - 20 * s:.1f} h{-9 * s:.1f} v{-12 * s:.1f}" fill="none" stroke="{INK}" stroke-width="{11 * s:.1f}" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M{x - 7 * s:.1f} {y - 20 * s:.1f} h{-9 * s:.1f} v{-12 * s:.1f}" fill="none" stroke="#4f9e3a" stroke-width="{5 * s:.1f}" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<rect x="{x - 2 * s:.1f}" y="{y - 36 * s:.1f}" width="{3 * s:.1f}" height="{30 * s:.1f}" fill="#8fd46a"/>')
    if theme == "snow":
        return (f'<rect x="{x - 4 * s:.1f}" y="{y - 10 * s:.1f}" width="{8 * s:.1f}" height="{12 * s:.1f}" fill="#6b4a2e" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M{x:.1f} {y - 62 * s:.1f} L{x + 22 * s:.1f} {y - 10 * s:.1f} L{x - 22 * s:.1f} {y - 10 * s:.1f} Z" fill="#2f7a5a" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M{x:.1f} {y - 62 * s:.1f} L{x + 10 * s:.1f} {y - 38 * s:.1f} L{x:.1f} {y - 42 * s:.1f} L{x - 10 * s:.1f} {y - 38 * s:.1f} Z" fill="#ffffff"/>')
    # dark: a dead tree or a glowing crystal
    if rnd.random() < 0.5:
        return (f'<path d="M{x:.1f} {y:.1f} L{x:.1f} {y - 40 * s:.1f} M{x:.1f} {y - 24 * s:.1f} L{x - 14 * s:.1f} {y - 38 * s:.1f} M{x:.1f} {y - 30 * s:.1f} L{x + 12 * s:.1f} {y - 46 * s:.1f}" fill="none" stroke="{INK}" stroke-width="{12 * s:.1f}" stroke-linecap="round"/>'
                f'<path d="M{x:.1f} {y:.1f} L{x:.1f} {y - 40 * s:.1f} M{x:.1f} {y - 24 * s:.1f} L{x - 14 * s:.1f} {y - 38 * s:.1f} M{x:.1f} {y - 30 * s:.1f} L{x + 12 * s:.1f} {y - 46 * s:.1f}" fill="none" stroke="#5b4a44" stroke-width="{6 * s:.1f}" stroke-linecap="round"/>')
    return (f'<path d="M{x:.1f} {y - 44 * s:.1f} L{x + 12 * s:.1f} {y - 14 * s:.1f} L{x:.1f} {y:.1f} L{x - 12 * s:.1f} {y - 14 * s:.1f} Z" fill="#b45cff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M{x:.1f} {y - 40 * s:.1f} L{x + 5 * s:.1f} {y - 16 * s:.1f} L{x:.1f} {y - 6 * s:.1f} Z" fill="#ecc8ff"/>')


def island(theme, variant):
    top, topLow, cliff, cliffShade, rim = THEMES[theme]
    W, H = 520, 270
    seed = sum(map(ord, theme + variant)) * 31
    rnd = random.Random(seed)
    cx, cy, rx, ry = W / 2, 118, 236 if variant == "a" else 226, 86 if variant == "a" else 94
    body = f"  <defs>{grad('top', top, topLow, cy - ry, cy + ry)}{grad('cliff', cliff, cliffShade, cy + 30 - ry, cy + 30 + ry)}</defs>\n"
    # the water's edge: a light ring of shallows, then the cliff, then the top
    body += f'  <path d="{blob(cx, cy + 40, rx + 16, ry + 10, seed + 1)}" fill="#7fd8f0" opacity="0.75"/>\n'
    body += f'  <path d="{blob(cx, cy + 30, rx, ry, seed + 2)}" fill="url(#cliff)" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n'
    body += f'  <path d="{blob(cx, cy, rx - 6, ry - 8, seed + 3)}" fill="url(#top)" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n'
    body += f'  <path d="{blob(cx - 30, cy - 30, rx * 0.55, ry * 0.32, seed + 4, 0.08)}" fill="{rim}" opacity="0.35"/>\n'
    # small tufts, stones or drifts scattered on the top
    for _ in range(9):
        x, y = cx + rnd.uniform(-rx * 0.8, rx * 0.8), cy + rnd.uniform(-ry * 0.45, ry * 0.55)
        body += f'  <ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rnd.uniform(8, 16):.1f}" ry="{rnd.uniform(4, 7):.1f}" fill="{topLow}" opacity="0.6"/>\n'
    # trees along the far rim
    # (the path of buttons runs along the middle and the lower half, so they stand on the far rim)
    spots = [(-0.72, -0.5), (-0.38, -0.72), (0.02, -0.78), (0.42, -0.72), (0.76, -0.48)]
    if variant == "b":
        spots = [(-0.8, -0.38), (-0.5, -0.68), (-0.1, -0.8), (0.28, -0.76), (0.62, -0.62)]
    for fx, fy in spots:
        body += "  " + tree(cx + fx * rx, cy + fy * ry + 20, rnd.uniform(0.8, 1.05), theme, rnd) + "\n"
    svg(f"island_{theme}_{variant}", W, H, body, ppu=29, note=f"{theme} island ({variant}): five level buttons stand on its middle band")


def level_buttons():
    def disc(face, shade, light, note, name, extra=""):
        body = (f"  <defs>{grad('g', light, face, 18, 134)}</defs>\n"
                f'  <ellipse cx="80" cy="92" rx="70" ry="62" fill="{INK}" opacity="0.35"/>\n'
                f'  <circle cx="80" cy="80" r="70" fill="{INK}"/>\n'
                f'  <circle cx="80" cy="84" r="62" fill="{shade}"/>\n'
                f'  <circle cx="80" cy="76" r="58" fill="url(#g)"/>\n'
                f'  <path d="M40 56 Q58 30 92 30" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" opacity="0.6"/>\n'
                + extra)
        svg(name, 160, 160, body, ppu=64, note=note)

    disc("#8b8f97", "#5d6068", "#c3c7cf", "Level button, locked: a grey stone.", "level_locked")
    disc("#ff9a1f", "#c8640a", "#ffd36a", "Level button, playable: the warm orange face (its \"active\" part).", "level_open")
    # the beaten badge: a green shield with a white tick
    svg("level_done", 80, 80,
        f"  <defs>{grad('g', '#8fec6a', '#3fae2a', 12, 68)}</defs>\n"
        f'  <circle cx="40" cy="40" r="34" fill="{INK}"/>\n'
        f'  <circle cx="40" cy="40" r="28" fill="url(#g)"/>\n'
        f'  <path d="M25 41 L36 52 L56 29" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>\n'
        f'  <path d="M25 41 L36 52 L56 29" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>\n',
        ppu=64, note="Beaten badge on a level button: a tick.")
    svg("level_lock", 64, 76,
        f'  <path d="M18 34 V24 a14 14 0 0 1 28 0 V34" fill="none" stroke="{INK}" stroke-width="14"/>\n'
        f'  <path d="M18 34 V24 a14 14 0 0 1 28 0 V34" fill="none" stroke="#d8dbe0" stroke-width="6"/>\n'
        f'  <rect x="6" y="32" width="52" height="38" rx="8" fill="{INK}"/>\n'
        f'  <rect x="11" y="37" width="42" height="28" rx="5" fill="#ffc83a"/>\n'
        f'  <circle cx="32" cy="49" r="5" fill="{INK}"/><rect x="30" y="50" width="4" height="10" fill="{INK}"/>\n',
        ppu=64, note="Small padlock on a locked level button.")
    # the next level to play: a soft golden halo and a bouncing banner
    svg("level_glow", 260, 260,
        '  <defs><radialGradient id="g" gradientUnits="userSpaceOnUse" cx="130" cy="130" r="130"><stop offset="0.45" stop-color="#fff3a0" stop-opacity="0.95"/>'
        '<stop offset="0.7" stop-color="#ffc83a" stop-opacity="0.55"/><stop offset="1" stop-color="#ff9a1f" stop-opacity="0"/></radialGradient></defs>\n'
        '  <circle cx="130" cy="130" r="130" fill="url(#g)"/>\n',
        ppu=64, note="Halo behind the next level to play.")
    svg("level_flag", 120, 150,
        f"  <defs>{grad('g', '#ff6a5a', '#c0281c', 14, 70)}</defs>\n"
        f'  <rect x="20" y="10" width="12" height="136" rx="6" fill="{INK}"/>\n'
        f'  <rect x="23" y="13" width="6" height="130" rx="3" fill="#e8d7b0"/>\n'
        f'  <path d="M30 14 L110 34 L30 70 Z" fill="{INK}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>\n'
        f'  <path d="M32 18 L100 34 L32 64 Z" fill="url(#g)"/>\n'
        f'  <path d="M40 26 L70 33" stroke="#ffd0c8" stroke-width="5" stroke-linecap="round"/>\n'
        f'  <circle cx="26" cy="10" r="9" fill="{INK}"/><circle cx="26" cy="9" r="5" fill="#ffc83a"/>\n',
        ppu=64, pivot=("0.22", "0.02"), note="Red banner planted on the next level to play.")
    # stepping stones of the path between two buttons
    svg("path_dot", 40, 28,
        f'  <ellipse cx="20" cy="15" rx="17" ry="11" fill="{INK}"/>\n'
        f'  <ellipse cx="20" cy="13" rx="13" ry="8" fill="#f1dfb3"/>\n'
        f'  <ellipse cx="16" cy="11" rx="5" ry="2.5" fill="#ffffff" opacity="0.7"/>\n',
        ppu=64, note="A stepping stone of the path between two level buttons.")


def markers():
    def chest(name, body_top, body_low, band, emblem, lid, note):
        body = (f"  <defs>{grad('g', body_top, body_low, 18, 114)}</defs>\n"
                f'  <ellipse cx="70" cy="118" rx="56" ry="10" fill="{INK}" opacity="0.35"/>\n'
                f'  <path d="{lid}" fill="url(#g)" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n'
                f'  <rect x="14" y="56" width="112" height="58" rx="8" fill="url(#g)" stroke="{INK}" stroke-width="8"/>\n'
                f'  <rect x="14" y="52" width="112" height="12" fill="{band}" stroke="{INK}" stroke-width="6"/>\n'
                f'  <rect x="30" y="20" width="14" height="94" fill="{band}" stroke="{INK}" stroke-width="5"/>\n'
                f'  <rect x="96" y="20" width="14" height="94" fill="{band}" stroke="{INK}" stroke-width="5"/>\n'
                + emblem +
                f'  <path d="M26 34 Q44 24 66 24" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.55"/>\n'
                "")
        svg(name, 140, 128, body, ppu=64, note=note)

    coin = (f'  <circle cx="70" cy="64" r="17" fill="{INK}"/><circle cx="70" cy="64" r="12" fill="#ffe066"/>'
            f'<path d="M70 55 L73 62 L80 62 L74 67 L76 74 L70 70 L64 74 L66 67 L60 62 L67 62 Z" fill="#d98a1c"/>\n')
    star = (f'  <path d="M70 46 L76 58 L90 60 L80 69 L83 83 L70 76 L57 83 L60 69 L50 60 L64 58 Z" fill="#7ff0ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n')
    chest("chest_gold", "#ffd84a", "#d98a1c", "#8a5a30", coin, "M14 56 Q14 18 70 18 Q126 18 126 56 Z",
          "Reward marker: a golden chest, round lid, a coin on its lock.")
    chest("chest_rare", "#7a9cff", "#3a4fc4", "#c8ccd8", star, "M14 56 L28 22 L112 22 L126 56 Z",
          "Reward marker: a blue iron-bound chest, square lid, a star on its lock.")
    svg("gem", 110, 110,
        f"  <defs>{grad('g', '#9ff6ff', '#00a6d6', 18, 94)}</defs>\n"
        f'  <ellipse cx="55" cy="100" rx="34" ry="7" fill="{INK}" opacity="0.35"/>\n'
        f'  <path d="M24 40 L40 18 L70 18 L86 40 L55 94 Z" fill="url(#g)" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>\n'
        f'  <path d="M24 40 L86 40 M40 18 L48 40 L55 94 M70 18 L62 40 L55 94" fill="none" stroke="{INK}" stroke-width="4" opacity="0.5"/>\n'
        f'  <path d="M36 36 L44 24 L56 24" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>\n',
        ppu=64, note="Reward marker: a cut gem.")


def sea():
    W, H = 800, 420
    body = (f"  <defs>{grad('g', '#74dcf4', '#2a86c4', 0, H)}</defs>\n"
            f'  <rect x="0" y="0" width="{W}" height="{H}" fill="url(#g)"/>\n')
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(10, H - 10)
        body += f'  <path d="M{x:.0f} {y:.0f} q8 -6 16 0 q8 6 16 0" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="{0.15 + 0.2 * y / H:.2f}"/>\n'
    svg("sea", W, H, body, ppu=20, note="The open sea behind the islands.")
    svg("wave", 120, 40,
        '  <path d="M6 28 q14 -18 28 0 q14 18 28 0 q14 -18 28 0 q14 18 24 2" fill="none" stroke="#1e6fae" stroke-width="10" stroke-linecap="round" opacity="0.5"/>\n'
        '  <path d="M6 24 q14 -18 28 0 q14 18 28 0 q14 -18 28 0 q14 18 24 2" fill="none" stroke="#e8fbff" stroke-width="6" stroke-linecap="round"/>\n',
        ppu=40, note="A crest of foam drifting on the sea.")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for theme in THEMES:
        for variant in "ab":
            island(theme, variant)
    level_buttons()
    markers()
    sea()
