#!/usr/bin/env python3
"""Writes every sprite of the game as SVG under resources/ (Art/, Weapon/, Food/).

Usage: python3 tools/art/gen_art.py [--out DIR]   (DIR defaults to the repository's resources/)
Also writes tools/art/knight_anchors.json (hand position and weapon angle per knight frame)
and, into resources/, the knight's clips from them (knight_anims.py).
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import boot  # noqa: E402
import characters  # noqa: E402
import icon  # noqa: E402
import items  # noqa: E402
import knight_anims  # noqa: E402
import ui  # noqa: E402
import world  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))
GROUPS = [characters, items, world, ui, boot, icon]  # the icon is drawn from the knight


def print_table(res):
    import re
    print("| file | px | world units | pivot | 9-slice border (l, b, r, t) |")
    print("|---|---|---|---|---|")
    for top in ("Art", "Weapon", "Food"):
        for root, dirs, names in sorted(os.walk(os.path.join(res, top))):
            dirs.sort()
            for n in sorted(names):
                if not n.endswith(".svg"):
                    continue
                p = os.path.join(root, n)
                m = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', open(p, encoding="utf-8").read())
                w, h = float(m.group(1)), float(m.group(2))
                pivot, border = "centre", ""
                side = p[:-4] + ".sprite.json"
                if os.path.exists(side):
                    meta = json.load(open(side))
                    if "pivot" in meta:
                        pivot = "(%g, %g)" % tuple(meta["pivot"])
                    if "border" in meta:
                        border = "(%s)" % ", ".join("%g" % b for b in meta["border"])
                print("| %s | %d x %d | %g x %g | %s | %s |" % (os.path.relpath(p, res), w, h, w / 100, h / 100, pivot, border))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--table", action="store_true", help="print a markdown table of the sprites already written")
    args = ap.parse_args()
    if args.table:
        print_table(args.out)
        return
    written = []

    def out(rel):
        path = os.path.join(args.out, rel)
        written.append(path)
        return path

    anchors = None
    for g in GROUPS:
        r = g.build(out)
        if g is characters:
            anchors = r
    with open(os.path.join(HERE, "knight_anchors.json"), "w", encoding="utf-8") as fh:
        json.dump([dict(frame=n, handX=x, handY=y, weaponAngle=a) for n, x, y, a in anchors], fh, indent=1)
        fh.write("\n")
    if args.out == DEFAULT_OUT:
        knight_anims.build()
    # drop sprites of earlier runs that no longer exist (only SVGs, only in the folders this writes)
    keep = set(os.path.abspath(p) for p in written)
    for top in ("Art", "Weapon", "Food"):
        for root, _, names in os.walk(os.path.join(args.out, top)):
            for n in names:
                p = os.path.abspath(os.path.join(root, n))
                img = p[:-len(".sprite.json")] + ".svg" if n.endswith(".sprite.json") else p
                if (n.endswith(".svg") or n.endswith(".sprite.json")) and img not in keep:
                    os.remove(p)
                    print("removed stale", p)
    print("wrote %d sprites under %s" % (len(written), args.out))


if __name__ == "__main__":
    main()
