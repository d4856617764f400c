#!/usr/bin/env python3
"""Makes the intro movie resources/Video/Intro.webm from the game's own sprites.

Usage: python3 tools/make-intro.py [--out FILE] [--frames-dir DIR] [--keep-frames]

Three seconds at 30 frames per second, 960 x 540 (the boot scene fills the screen with it,
cutting the edges that do not fit, so the action keeps to the middle): the knight walks in from the left to the cave, swings
twice, the cave cracks and throws ore, and the title plaque drops in with the game's name.
Each frame is an SVG put together from resources/Art, resources/Weapon and
tools/art/knight_anchors.json, rendered with rsvg-convert (package librsvg2-bin; it draws the
title's text with the WenQuanYi font, package fonts-wqy-microhei) and encoded as VP8 in WebM
with ffmpeg. The result is committed; run this only to change it.
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
RES = os.path.join(ROOT, "resources")
sys.path.insert(0, os.path.join(HERE, "art"))
from items import GRIP, WEAPON_W  # noqa: E402

W, H, FPS, FRAMES = 640, 360, 30, 90   # drawing units; encoded at ZOOM times that
ZOOM = 1.5
GROUND_Y = 292          # the ground's surface, pixels from the top
K = 0.62                # art pixels (100 per world unit) to drawing units
# The action stays near the middle: a portrait screen shows only the middle third.
CAVE_X, ORE_X = 450, 390
WEAPON = "iron_pick"
TITLE_CN, TITLE_EN = "深岩行者", "STONEDELVER"
FONT = "WenQuanYi Micro Hei, DejaVu Sans, sans-serif"

_cache = {}


def sprite(rel):
    """(inner SVG text, width, height) of a sprite file, its ids made unique."""
    if rel not in _cache:
        text = open(os.path.join(RES, rel + ".svg"), encoding="utf-8").read()
        m = re.match(r'\s*<svg[^>]*viewBox="0 0 ([\d.]+) ([\d.]+)"[^>]*>(.*)</svg>\s*$', text, re.S)
        if not m:
            sys.exit("make-intro: %s.svg is not a plain SVG" % rel)
        prefix = re.sub(r"\W", "_", rel) + "_"
        body = re.sub(r'id="([^"]+)"', lambda g: 'id="%s%s"' % (prefix, g.group(1)), m.group(3))
        body = re.sub(r"url\(#([^)]+)\)", lambda g: "url(#%s%s)" % (prefix, g.group(1)), body)
        _cache[rel] = (body, float(m.group(1)), float(m.group(2)))
    return _cache[rel]


def place(rel, x, y, scale=K, pivot=(0.5, 0.0), rot=0.0, flip=False, opacity=None):
    """The sprite with its pivot (0..1 from the bottom-left, as the sidecars give it) at
    (x, y) in movie pixels."""
    body, w, h = sprite(rel)
    px, py = pivot[0] * w, (1 - pivot[1]) * h
    t = "translate(%.2f %.2f) rotate(%.2f) scale(%.4f %.4f) translate(%.2f %.2f)" % (
        x, y, rot, -scale if flip else scale, scale, -px, -py)
    op = ' opacity="%.3f"' % opacity if opacity is not None else ""
    return '<g transform="%s"%s>%s</g>' % (t, op, body)


def ease_out(t):
    t = min(max(t, 0.0), 1.0)
    return 1 - (1 - t) ** 3


def ease_back(t):
    """Overshoots a little and settles: the plaque's landing."""
    t = min(max(t, 0.0), 1.0)
    c = 1.9
    return 1 + (c + 1) * (t - 1) ** 3 + c * (t - 1) ** 2


def knight(i, anchors):
    """Frame name and the knight's x for frame i."""
    walk_end = 40
    x0, x1 = -70.0, 318.0
    if i < walk_end:
        return "knight_walk_%d" % ((i // 4) % 4), x0 + (x1 - x0) * ease_out(i / walk_end * 0.9 + 0.1 * (i / walk_end) ** 2)
    j = i - walk_end
    swing = [1, 1, 1, 2, 2, 3, 3, 3, 5, 5, 5, 5]            # wind-up, swing, landing, recover
    if j < 2 * len(swing):
        return "knight_attack_%d" % swing[j % len(swing)], x1
    return "knight_idle_%d" % ((j // 15) % 2), x1


def knight_svg(frame, x, anchors):
    a = anchors[frame]
    body, w, h = sprite("Art/Knight/" + frame)
    # weapon grip on the hand anchor, rotated by the frame's angle, behind the body
    hx, hy = x + a["handX"] * 100 * K, GROUND_Y - a["handY"] * 100 * K
    wbody, ww, wh = sprite("Weapon/" + WEAPON)
    # the weapon's file is drawn larger than it is held (items.WEAPON_SCALE)
    ws = ww / WEAPON_W
    weapon = '<g transform="translate(%.2f %.2f) rotate(%.2f) scale(%.4f) translate(%.2f %.2f)">%s</g>' % (
        hx, hy, -a["weaponAngle"], K / ws, -GRIP[0] * ws, -GRIP[1] * ws, wbody)
    return weapon + place("Art/Knight/" + frame, x, GROUND_Y)


# frames at which a swing lands (attack_2 first shown)
HITS = [45, 57]


def cave_svg(i):
    frame, shake = "cave_0", 0.0
    for h in HITS:
        if h <= i < h + 6:
            frame = "cave_2" if i < h + 3 else "cave_3"
            shake = 4.0 * math.sin((i - h) * 2.4)
    if i >= HITS[-1] + 6:
        frame = "cave_1"
    out = place("Art/Cave/" + frame, CAVE_X + shake, GROUND_Y + 3)
    for h in HITS:
        if h <= i < h + 2:
            out += place("Art/Cave/cave_flash", CAVE_X + shake, GROUND_Y + 3, opacity=0.8)
    return out


ORE = [("ore_gold", -150, -300), ("ore_ruby", -90, -360), ("ore_sapphire", -200, -250),
       ("ore_emerald", -60, -290), ("ore_silver", -130, -400), ("ore_copper", -240, -320)]


def ore_svg(i):
    out = []
    for n, (name, vx, vy) in enumerate(ORE):
        start = HITS[n % 2] + 1
        t = (i - start) / FPS
        if t < 0:
            continue
        g = 900.0
        x = ORE_X + vx * t
        y = GROUND_Y - 60 + vy * t + 0.5 * g * t * t
        if y > GROUND_Y - 10:      # landed: lies on the ground
            y = GROUND_Y - 10
            land = (-vy + math.sqrt(vy * vy + 2 * g * 50)) / g
            x = ORE_X + vx * land
        out.append(place("Art/Ore/" + name, x, y, scale=0.9, pivot=(0.5, 0.5), rot=vx * t * 0.8))
    return "".join(out)


def backdrop():
    parts = [place("Art/Scenery/sky_day", W / 2, 0, scale=W / 1920 * 1.02, pivot=(0.5, 1.0))]
    parts.append(place("Art/Scenery/mountains_far", 250, GROUND_Y - 24, scale=0.5))
    parts.append(place("Art/Scenery/hills_far", 460, GROUND_Y - 8, scale=0.42))
    parts.append(place("Art/Scenery/hills_near", 170, GROUND_Y + 4, scale=0.45))
    parts.append(place("Art/Scenery/tree_round", 70, GROUND_Y + 2, scale=0.42))
    parts.append(place("Art/Scenery/tree_pine", 250, GROUND_Y + 2, scale=0.36))
    parts.append(place("Art/Scenery/bush", 160, GROUND_Y + 2, scale=0.4))
    parts.append(place("Art/Scenery/tree_pine", 600, GROUND_Y + 2, scale=0.4))
    tile = 256 * K
    for n in range(6):
        x = -40 + n * tile
        parts.append(place("Art/Scenery/ground_deep", x, GROUND_Y + 64, pivot=(0.5, 1.0)))
        parts.append(place("Art/Scenery/ground", x, GROUND_Y, pivot=(0.5, 0.89062)))
    return "".join(parts)


def title_svg(i):
    start, dur = 50, 14
    if i < start:
        return ""
    t = (i - start) / dur
    y = -140 + (92 - -140) * ease_back(t)
    s = 0.5
    body, w, h = sprite("Art/UI/title_logo")
    plaque = '<g transform="translate(%.2f %.2f) scale(%.3f) translate(%.1f %.1f)">%s</g>' % (W / 2, y, s, -w / 2, -h / 2, body)
    text = ('<text x="%.1f" y="%.1f" font-family="%s" font-size="44" font-weight="bold" fill="#2b2233" '
            'text-anchor="middle">%s</text>' % (W / 2, y + 14, FONT, TITLE_CN))
    sub_op = ease_out((i - start - dur) / 10.0)
    sub = ('<text x="%.1f" y="%.1f" font-family="%s" font-size="22" font-weight="bold" fill="#ffffff" '
           'stroke="#2b2233" stroke-width="5" paint-order="stroke" letter-spacing="4" text-anchor="middle" '
           'opacity="%.3f">%s</text>' % (W / 2, y + 106, FONT, sub_op, TITLE_EN))
    return plaque + text + (sub if sub_op > 0 else "")


def frame_svg(i, anchors):
    kf, kx = knight(i, anchors)
    fade = 0.6 * (1 - ease_out(i / 8.0))   # out of the boot scene's white background
    parts = [backdrop(), cave_svg(i), knight_svg(kf, kx, anchors), ore_svg(i), title_svg(i)]
    if fade > 0:
        parts.append('<rect width="%d" height="%d" fill="#ffffff" opacity="%.3f"/>' % (W, H, fade))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
            % (W, H, W, H, "".join(parts)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(RES, "Video", "Intro.webm"))
    ap.add_argument("--frames-dir", help="write the PNG frames here (default: a temporary folder)")
    ap.add_argument("--keep-frames", action="store_true")
    args = ap.parse_args()
    for tool in ("rsvg-convert", "ffmpeg"):
        if not shutil.which(tool):
            sys.exit("make-intro: %s is missing (scripts/install-deps installs it)" % tool)
    anchors = {a["frame"]: a for a in json.load(open(os.path.join(HERE, "art", "knight_anchors.json")))}
    work = args.frames_dir or tempfile.mkdtemp(prefix="stonedelver-intro-")
    os.makedirs(work, exist_ok=True)
    try:
        for i in range(FRAMES):
            svg = os.path.join(work, "f%03d.svg" % i)
            with open(svg, "w", encoding="utf-8") as fh:
                fh.write(frame_svg(i, anchors))
            subprocess.run(["rsvg-convert", "-b", "#ffffff", "-z", str(ZOOM), svg, "-o", svg[:-4] + ".png"],
                           check=True)
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-nostdin", "-framerate", str(FPS),
                        "-i", os.path.join(work, "f%03d.png"), "-c:v", "libvpx", "-b:v", "900k", "-crf", "8",
                        "-auto-alt-ref", "0", "-g", "90", "-pix_fmt", "yuv420p", "-an", "-bitexact", args.out],
                       check=True)
    finally:
        if not args.frames_dir and not args.keep_frames:
            shutil.rmtree(work, ignore_errors=True)
    print("%s: %d frames, %d x %d, %.1f KB" % (args.out, FRAMES, W * ZOOM, H * ZOOM, os.path.getsize(args.out) / 1024))


if __name__ == "__main__":
    main()
