#!/usr/bin/env python3
"""Sheet of every knight frame holding one weapon, placed as the game places it: grip on
the hand anchor of tools/art/knight_anchors.json, rotated by the frame's weapon angle, drawn
behind the body. Usage: python3 tools/art/preview_knight.py OUT.png [weaponName] [RES_DIR]"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from items import GRIP  # noqa: E402

out = sys.argv[1]
weapon = sys.argv[2] if len(sys.argv) > 2 else "iron_pick"
res = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "..", "..", "resources")
anchors = json.load(open(os.path.join(HERE, "knight_anchors.json")))
Z, W, H, PAD = 2, 120, 160, 70
items = []
for i, a in enumerate(anchors):
    ox = PAD + (i % 5) * (W + 2 * PAD)
    oy = PAD + (i // 5) * (H + 2 * PAD)
    hx, hy = W / 2 + a["handX"] * 100, H - a["handY"] * 100
    # librsvg only reads images next to the sheet: render the parts there first
    wsvg = os.path.join(os.path.dirname(os.path.abspath(out)), "pk_" + weapon + ".png")
    ksvg = os.path.join(os.path.dirname(os.path.abspath(out)), "pk_" + a["frame"] + ".png")
    subprocess.run(["rsvg-convert", "-z", str(Z), os.path.join(res, "Weapon", weapon + ".svg"), "-o", wsvg], check=True)
    subprocess.run(["rsvg-convert", "-z", str(Z), os.path.join(res, "Art", "Knight", a["frame"] + ".svg"), "-o", ksvg], check=True)
    items.append('<g transform="translate(%d %d)">' % (ox, oy))
    items.append('<rect x="-%d" y="%d" width="%d" height="4" fill="#6cc24a"/>' % (PAD, H, W + 2 * PAD))
    items.append('<image href="%s" width="128" height="64" transform="translate(%.2f %.2f) rotate(%.2f) translate(%d %d)"/>'
                 % (wsvg, hx, hy, -a["weaponAngle"], -GRIP[0], -GRIP[1]))
    items.append('<image href="%s" width="%d" height="%d"/>' % (ksvg, W, H))
    items.append('</g>')
w = min(5, len(anchors)) * (W + 2 * PAD)
h = ((len(anchors) + 4) // 5) * (H + 2 * PAD)
svg = out[:-4] + ".svg"
with open(svg, "w") as fh:
    fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><rect width="100%%" height="100%%" fill="#c6ecff"/>%s</svg>'
             % (w * Z, h * Z, w, h, "".join(items)))
subprocess.run(["rsvg-convert", svg, "-o", out], check=True)
print(out)
