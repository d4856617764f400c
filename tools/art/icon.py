#!/usr/bin/env python3
"""The program's icon, made from the game's own knight: resources/Art/Icon/stonedelver.svg,
256 x 256, the idle knight standing on a stone tile. The window loads it; render-icons.sh
turns it into the PNG sizes the desktop wants.

Usage: python3 tools/art/icon.py [--out FILE]   (gen_art.py writes it too, after the knight)
"""
import argparse
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))
KNIGHT = os.path.join(RES, "Art", "Knight", "knight_idle_0.svg")
SIZE = 256


def inner(svg_text):
    """The drawing inside the outer <svg> element, and its width and height."""
    head = re.search(r"<svg\b[^>]*>", svg_text)
    w = float(re.search(r'\bwidth="([\d.]+)"', head.group(0)).group(1))
    h = float(re.search(r'\bheight="([\d.]+)"', head.group(0)).group(1))
    body = svg_text[head.end():svg_text.rindex("</svg>")]
    return body, w, h


def icon(knight=KNIGHT):
    with open(knight, encoding="utf-8") as f:
        body, w, h = inner(f.read())
    scale = 208 / h                      # the knight fills most of the tile's height
    x = (SIZE - w * scale) / 2
    y = 28
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
        # stone tile with a darker rim and a lit top edge
        '<rect x="8" y="8" width="240" height="240" rx="44" fill="#676370"/>',
        '<rect x="16" y="14" width="224" height="226" rx="38" fill="#8e8a96"/>',
        '<path d="M40,22 H216" stroke="#b6b3bd" stroke-width="8" stroke-linecap="round" fill="none"/>',
        # the cave's dark mouth behind the knight
        '<path d="M46,232 V138 C46,84 210,84 210,138 V232 Z" fill="#2a1f2b"/>',
        '<path d="M60,232 V142 C60,100 196,100 196,142 V232 Z" fill="#3d2e38"/>',
        # ground
        '<rect x="16" y="206" width="224" height="34" rx="12" fill="#6cc24a"/>',
        '<rect x="16" y="222" width="224" height="18" rx="9" fill="#a86e41"/>',
        f'<g transform="translate({x:.2f} {y:.2f}) scale({scale:.4f})">',
        body.strip(),
        "</g>",
        "</svg>",
        "",
    ])


def build(out):
    """gen_art.py's entry: written after the knight, from the knight just written."""
    path = out("Art/Icon/stonedelver.svg")
    knight = os.path.join(os.path.dirname(path), "..", "Knight", "knight_idle_0.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(icon(knight))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(RES, "Art", "Icon", "stonedelver.svg"))
    args = ap.parse_args()
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(icon())
    print(args.out)


if __name__ == "__main__":
    main()
