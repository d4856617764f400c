#!/usr/bin/env python3
"""Contact sheets of the sprites for looking at them (not committed output).

Usage: python3 tools/art/preview.py OUTDIR [--engine] [--zoom Z] [--bg COLOR] DIR_OR_SVG...
Each SVG is rendered to PNG, by rsvg-convert or, with --engine, by SDL_image's nanosvg
through /tmp/nanosvg_render (build it from tools/art/nanosvg_render.c), then laid out on one
sheet OUTDIR/sheet.png with a checkerboard behind transparent parts.
"""
import argparse
import os
import subprocess
import struct


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("inputs", nargs="+")
    ap.add_argument("--engine", action="store_true")
    ap.add_argument("--zoom", type=float, default=1.0)
    ap.add_argument("--bg", default=None)
    ap.add_argument("--cols", type=int, default=0)
    ap.add_argument("--name", default="sheet")
    a = ap.parse_args()
    os.makedirs(a.outdir, exist_ok=True)
    files = []
    for i in a.inputs:
        if os.path.isdir(i):
            for root, _, names in os.walk(i):
                files += [os.path.join(root, n) for n in sorted(names) if n.endswith(".svg")]
        else:
            files.append(i)
    pngs = []
    for svg in files:
        png = os.path.join(a.outdir, os.path.basename(svg)[:-4] + (".eng" if a.engine else "") + ".png")
        if a.engine:
            subprocess.run(["/tmp/nanosvg_render", svg, png], check=True)
        else:
            subprocess.run(["rsvg-convert", svg, "-o", png], check=True)
        pngs.append((svg, png) + png_size(png))
    z = a.zoom
    cols = a.cols or max(1, min(8, int(2400 / (max(w for _, _, w, _ in pngs) * z + 20))))
    x = y = 10
    rowh = 0
    items = []
    maxw = 0
    for i, (svg, png, w, h) in enumerate(pngs):
        if i and i % cols == 0:
            x = 10
            y += rowh + 24
            rowh = 0
        items.append('<image x="%d" y="%d" width="%d" height="%d" href="%s" style="image-rendering:pixelated"/>' % (x, y, w * z, h * z, png))
        items.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#f0f" stroke-width="1" stroke-dasharray="4 4"/>' % (x, y, w * z, h * z))
        x += w * z + 20
        maxw = max(maxw, x)
        rowh = max(rowh, h * z)
    H = y + rowh + 10
    bg = ('<rect width="100%%" height="100%%" fill="%s"/>' % a.bg) if a.bg else (
        '<defs><pattern id="c" width="16" height="16" patternUnits="userSpaceOnUse"><rect width="16" height="16" fill="#ccc"/>'
        '<rect width="8" height="8" fill="#eee"/><rect x="8" y="8" width="8" height="8" fill="#eee"/></pattern></defs>'
        '<rect width="100%" height="100%" fill="url(#c)"/>')
    sheet = os.path.join(a.outdir, a.name + ".svg")
    with open(sheet, "w") as fh:
        fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s%s</svg>' % (maxw, H, bg, "".join(items)))
    subprocess.run(["rsvg-convert", sheet, "-o", sheet[:-4] + ".png"], check=True)
    print(sheet[:-4] + ".png", len(pngs), "sprites")


if __name__ == "__main__":
    main()
