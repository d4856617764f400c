#!/usr/bin/env python3
"""Cross-promotion art: one icon per title of the maker and the promotion panel's pictures.

Usage: python3 tools/art/promo_art.py [--out DIR]   (DIR defaults to the repository's resources/)
Writes UI/Art/ICON/<Title>.svg (192 x 192, one per title of Settings/VomoGames.asset but this
game), UI/Art/AdsImage/CloudBakery.svg and UI/Art/AdsImage/QQ.svg (1600 x 800 pictures: the
panel shows them whole on a portrait screen and cuts the sides on a 4:3 one, so what matters
stays in the middle 1000 x 600), and UI/Art/Promo/ (the rate panel's stars, the menu's
"more games" and QQ-group buttons).
Same palette and outlined cartoon style as gen_art.py; the titles' names are labels of the
game, not part of the pictures (SDL_image draws no SVG text).
"""
import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svgkit import P, OUT, Svg, f, star, blob, mix  # noqa: E402
from ui import round_button  # noqa: E402

S = 192  # icon size


def icon_base(gid, top, bottom):
    """A rounded tile with a darker lip and a top-to-bottom gradient; returns the Svg."""
    s = Svg(S, S)
    g = s.linear(gid, 0, 12, 0, S - 20, [(0, top), (1, bottom)])
    s.rect(6, 12, S - 12, S - 16, 40, fill=mix(bottom, OUT, 0.35), sw=6)
    s.rect(6, 6, S - 12, S - 16, 40, fill=g, sw=6)
    s.path("M40,22 L152,22", fill=None, stroke=mix(top, "#ffffff", 0.55), sw=6, opacity=0.8)
    return s


def bottom_band(s, top, fill, stroke=None, sw=4):
    """Ground or water along the tile's bottom: `top` is the band's upper edge as path text
    from (24, y0) to (168, y1); the lower corners follow the tile's rounding."""
    s.path("M24,%s %s L168,162 Q168,170 160,170 L32,170 Q24,170 24,162 Z" % (top[0], top[1]), fill=fill, stroke=stroke, sw=sw)


# --- one icon per title --------------------------------------------------------------

def pebble_knight():
    s = icon_base("g", P["skyTop"], P["blueS"])
    s.ellipse(96, 158, 62, 12, fill=P["grassS"], stroke=None, opacity=0.7)
    # helmet with a plume and a visor slot
    s.path("M58,128 C56,80 72,56 96,56 C120,56 136,80 134,128 Z", fill=P["steel"], sw=6)
    s.path("M96,56 C92,40 104,28 122,30 C112,38 108,46 110,58", fill=P["red"], sw=5)
    s.rect(68, 92, 56, 14, 6, fill=OUT, stroke=None)
    s.path("M72,70 C78,62 86,60 94,60", fill=None, stroke=P["steelL"], sw=6)
    s.rect(54, 124, 84, 16, 7, fill=P["steelS"], sw=5)
    # the pebble in the sling
    s.path(blob(148, 144, 16, 13, 7, 0.12, 3), fill=P["stoneL"], sw=5)
    return s


def thunder_owl():
    s = icon_base("g", P["night"], P["purpleS"])
    s.path("M44,150 C40,96 60,60 96,60 C132,60 152,96 148,150 C130,164 62,164 44,150 Z", fill=P["brown"], sw=6)
    s.path("M60,70 L52,44 L78,62 Z M132,70 L140,44 L114,62 Z", fill=P["brown"], sw=5)
    for cx in (74, 118):
        s.circle(cx, 100, 20, fill=P["cream"], sw=5)
        s.circle(cx + 2, 102, 9, fill=OUT, stroke=None)
        s.circle(cx + 5, 98, 3.5, fill=P["white"], stroke=None)
    s.poly([(88, 118), (104, 118), (96, 132)], fill=P["gold"], sw=4)
    s.poly([(150, 26), (128, 70), (144, 70), (130, 104), (166, 56), (150, 56), (164, 26)], fill=P["goldL"], sw=5)
    return s


def glass_castle():
    s = icon_base("g", P["blueL"], P["blue"])
    glass, glassS = P["cyanL"], P["cyanS"]
    for x, y, w, h in ((46, 84, 34, 74), (112, 84, 34, 74)):
        s.rect(x, y, w, h, 4, fill=glass, sw=5)
        s.poly([(x - 4, y + 2), (x + w / 2, y - 30), (x + w + 4, y + 2)], fill=P["cyan"], sw=5)
    s.rect(70, 100, 52, 58, 4, fill=glass, sw=5)
    for i in range(4):
        s.rect(70 + i * 14, 90, 10, 14, 2, fill=glass, sw=4)
    s.path("M86,158 L86,134 C86,124 106,124 106,134 L106,158 Z", fill=glassS, sw=4)
    for x, y in ((54, 96), (120, 96), (78, 110)):
        s.line(x, y, x + 8, y + 18, P["white"], 4)
    s.poly(star(150, 40, 13, 5, 4), fill=P["white"], sw=3)
    return s


def ember_isle():
    s = icon_base("g", P["orangeL"], P["redL"])
    bottom_band(s, ("146", "C60,138 132,138 168,146"), P["blue"])
    s.path("M34,150 L78,70 L114,70 L158,150 Z", fill=P["rockS"], sw=6)
    s.path("M78,70 C86,80 106,80 114,70 L106,92 C100,86 92,86 86,92 Z", fill=P["fire"], sw=4)
    s.path("M92,86 C88,104 84,118 72,132 M102,88 C106,106 114,118 124,128", fill=None, stroke=P["fire"], sw=7)
    for cx, cy, r in ((96, 46, 16), (116, 30, 11), (78, 32, 9)):
        s.circle(cx, cy, r, fill=P["stoneL"], sw=4)
    s.path("M28,150 C60,144 132,144 164,150", fill=None, stroke=P["white"], sw=5, opacity=0.8)
    return s


def jade_ranger():
    s = icon_base("g", P["greenL"], P["greenS"])
    for x, h in ((50, 130), (76, 150), (146, 120)):
        s.rect(x - 8, 168 - h, 16, h, 6, fill=P["emerald"], sw=5)
        for y in range(168 - h + 30, 168, 34):
            s.line(x - 8, y, x + 8, y, OUT, 4)
        s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(x + 6), f(180 - h), f(x + 20), f(172 - h), f(x + 34), f(176 - h), f(x + 40), f(186 - h)),
               fill=P["leafL"], sw=4)
    # the arrow
    s.capsule(40, 140, 150, 52, 6, P["woodL"])
    s.poly([(150, 52), (140, 72), (164, 40), (132, 62)], fill=P["steel"], sw=4)
    s.poly([(40, 140), (30, 136), (36, 130), (48, 132)], fill=P["red"], sw=3)
    return s


def petal_drift():
    s = icon_base("g", P["blueL"], P["sapphire"])
    for y, o in ((70, 0.5), (112, 0.7), (150, 0.5)):
        s.path("M20,%s C60,%s 100,%s 172,%s" % (f(y), f(y - 14), f(y + 14), f(y - 6)), fill=None, stroke=P["white"], sw=5, opacity=o)
    for cx, cy, rot, col in ((66, 84, -20, P["rubyL"]), (122, 104, 30, P["redL"]), (86, 136, 70, P["rubyL"]),
                              (140, 56, -60, P["purpleL"])):
        s.ellipse(cx, cy, 22, 12, fill=col, sw=5, rot=rot)
        s.ellipse(cx - 4, cy - 3, 8, 3.5, fill=P["white"], stroke=None, rot=rot, opacity=0.8)
    return s


def copper_kite():
    s = icon_base("g", P["skyBottom"], P["skyTop"])
    s.path("M96,150 C80,162 110,170 92,182", fill=None, stroke=OUT, sw=4)
    for x, y in ((84, 160), (100, 174)):
        s.poly([(x - 8, y - 6), (x + 8, y), (x - 8, y + 6)], fill=P["red"], sw=3)
    s.poly([(96, 26), (148, 84), (96, 150), (44, 84)], fill=P["copper"], sw=6)
    s.poly([(96, 26), (148, 84), (96, 84)], fill=P["copperL"], stroke=None)
    s.poly([(96, 84), (96, 150), (44, 84)], fill=P["copperS"], stroke=None)
    s.poly([(96, 26), (148, 84), (96, 150), (44, 84)], fill=None, sw=6)
    s.line(96, 26, 96, 150, OUT, 4)
    s.line(44, 84, 148, 84, OUT, 4)
    s.circle(96, 84, 11, fill=P["gold"], sw=4)
    return s


def moon_garden():
    s = icon_base("g", P["night"], P["purpleS"])
    s.path("M150,30 A30,30 0 1 0 164,84 A24,24 0 1 1 150,30 Z", fill=P["goldL"], sw=5)
    s.capsule(80, 164, 80, 100, 6, P["leaf"])
    s.path("M80,140 C60,136 52,124 54,114 C66,114 78,124 80,140 Z", fill=P["leafL"], sw=4)
    for i in range(6):
        a = math.radians(i * 60 - 90)
        s.ellipse(80 + math.cos(a) * 20, 86 + math.sin(a) * 20, 14, 9, fill=P["cyanL"], sw=4, rot=i * 60 - 90)
    s.circle(80, 86, 10, fill=P["gold"], sw=4)
    for x, y in ((130, 130), (150, 110), (40, 60)):
        s.poly(star(x, y, 8, 3, 4), fill=P["white"], sw=2.5)
    return s


def cloud_bakery():
    s = icon_base("g", P["skyBottom"], P["blueL"])
    s.path(blob(96, 132, 70, 30, 10, 0.1, 7), fill=P["white"], sw=6)
    s.path("M46,118 C46,84 62,66 96,66 C130,66 146,84 146,118 Z", fill=P["woodL"], sw=6)
    for x in (72, 96, 120):
        s.path("M%s,80 C%s,90 %s,100 %s,110" % (f(x + 6), f(x - 2), f(x - 2), f(x + 4)), fill=None, stroke=P["brown"], sw=5)
    s.path("M60,78 C70,70 82,68 92,68", fill=None, stroke=P["orangeL"], sw=6)
    for cx, cy, r in ((60, 42, 10), (132, 34, 13)):
        s.circle(cx, cy, r, fill=P["white"], sw=4)
    return s


def lantern_maze():
    s = icon_base("g", P["brownL"], P["brownS"])
    for x1, y1, x2, y2 in ((30, 40, 30, 160), (30, 160, 90, 160), (162, 40, 162, 160), (60, 40, 162, 40), (130, 70, 130, 130)):
        s.line(x1, y1, x2, y2, P["creamS"], 12)
    s.line(96, 30, 96, 50, OUT, 5)
    s.rect(82, 48, 28, 10, 3, fill=P["goldS"], sw=4)
    s.ellipse(96, 96, 34, 40, fill=P["red"], sw=6)
    for dx in (-16, 0, 16):
        s.path("M%s,60 C%s,80 %s,112 %s,132" % (f(96 + dx * 0.6), f(96 + dx * 1.3), f(96 + dx * 1.3), f(96 + dx * 0.6)), fill=None, stroke=P["redS"], sw=4)
    s.ellipse(96, 96, 12, 16, fill=P["fireL"], stroke=None, opacity=0.9)
    s.rect(82, 132, 28, 10, 3, fill=P["goldS"], sw=4)
    s.line(96, 142, 96, 160, P["gold"], 5)
    return s


def frost_forge():
    s = icon_base("g", P["cyanL"], P["cyanS"])
    s.path("M40,110 h84 c0,14 10,20 28,20 v14 h-26 l10,22 h-78 l10,-22 h-8 v-20 c-16,0 -20,-8 -20,-14 z", fill=P["steelS"], sw=6)
    s.line(50, 118, 120, 118, P["steelL"], 5)
    # a crystal of ice above the anvil
    for a in range(0, 180, 60):
        x1, y1 = 96 + math.cos(math.radians(a)) * 34, 62 + math.sin(math.radians(a)) * 34
        x2, y2 = 96 - math.cos(math.radians(a)) * 34, 62 - math.sin(math.radians(a)) * 34
        s.capsule(x1, y1, x2, y2, 8, P["white"], ow=4)
    s.circle(96, 62, 10, fill=P["cyan"], sw=4)
    s.path("M150,40 C160,52 158,66 148,74 C150,62 144,54 150,40 Z", fill=P["fire"], sw=4)
    return s


def paper_fox():
    s = icon_base("g", P["cream"], P["creamS"])
    s.poly([(40, 50), (80, 72), (60, 108)], fill=P["orange"], sw=5)
    s.poly([(152, 50), (112, 72), (132, 108)], fill=P["orange"], sw=5)
    s.poly([(44, 86), (148, 86), (96, 160)], fill=P["orange"], sw=6)
    s.poly([(44, 86), (96, 86), (96, 160)], fill=P["orangeS"], stroke=None)
    s.poly([(44, 86), (148, 86), (96, 160)], fill=None, sw=6)
    s.poly([(78, 132), (114, 132), (96, 160)], fill=P["white"], sw=5)
    s.circle(96, 156, 7, fill=OUT, stroke=None)
    for cx in (74, 118):
        s.ellipse(cx, 104, 5, 7, fill=OUT, stroke=None)
    s.line(96, 86, 96, 132, OUT, 3)
    return s


def iron_orchard():
    s = icon_base("g", P["greenL"], P["grassS"])
    s.rect(86, 110, 20, 56, 6, fill=P["ironS"], sw=5)
    for y in (124, 144):
        s.line(86, y, 106, y, OUT, 3)
    s.path(blob(96, 80, 62, 46, 9, 0.1, 11), fill=P["leaf"], sw=6)
    for cx, cy in ((66, 72), (116, 62), (96, 98), (134, 92)):
        s.circle(cx, cy, 13, fill=P["iron"], sw=4)
        s.circle(cx - 4, cy - 4, 4, fill=P["ironL"], stroke=None)
    # a little gear by the trunk
    for i in range(8):
        a = math.radians(i * 45)
        s.rect(140 + math.cos(a) * 18 - 5, 146 + math.sin(a) * 18 - 5, 10, 10, 2, fill=P["gold"], sw=3, rot=i * 45)
    s.circle(140, 146, 16, fill=P["gold"], sw=4)
    s.circle(140, 146, 6, fill=P["goldS"], sw=3)
    return s


def brass_beetle():
    s = icon_base("g", P["orangeL"], P["goldS"])
    bottom_band(s, ("156", "C60,146 130,150 168,158"), P["tan"])
    for dx, dy in ((-46, -20), (-50, 10), (-44, 38), (46, -20), (50, 10), (44, 38)):
        s.line(96, 100 + dy * 0.6, 96 + dx, 100 + dy, OUT, 6)
    s.ellipse(96, 104, 40, 50, fill=P["gold"], sw=6)
    s.line(96, 62, 96, 152, OUT, 4)
    s.path("M70,86 C74,74 82,70 90,70", fill=None, stroke=P["goldL"], sw=6)
    s.ellipse(96, 56, 22, 16, fill=P["goldS"], sw=5)
    s.path("M86,44 C80,30 70,26 62,28 M106,44 C112,30 122,26 130,28", fill=None, stroke=OUT, sw=5)
    return s


def velvet_hollow():
    s = icon_base("g", P["purpleL"], P["purple"])
    bottom_band(s, ("128", "C50,100 80,104 110,120 C140,102 156,102 168,110"), P["purpleS"])
    s.rect(56, 96, 80, 60, 6, fill=P["cream"], sw=6)
    s.poly([(46, 100), (96, 54), (146, 100)], fill=P["red"], sw=6)
    s.rect(118, 62, 14, 26, 3, fill=P["brownL"], sw=4)
    s.path("M86,156 L86,128 C86,118 106,118 106,128 L106,156 Z", fill=P["brown"], sw=5)
    for x in (66, 116):
        s.rect(x, 112, 18, 18, 4, fill=P["goldL"], sw=4)
    for cx, cy in ((132, 48), (142, 34), (150, 22)):
        s.circle(cx, cy, 6, fill=P["white"], stroke=None, opacity=0.8)
    return s


def mist_valley():
    s = icon_base("g", P["skyBottom"], P["hillFarS"])
    s.poly([(16, 150), (70, 58), (112, 150)], fill=P["stone"], sw=6)
    s.poly([(80, 150), (132, 72), (178, 150)], fill=P["stoneS"], sw=6)
    s.poly([(56, 82), (70, 58), (84, 82), (76, 78), (70, 86), (64, 78)], fill=P["white"], sw=4)
    for y, x0, x1 in ((104, 28, 124), (128, 70, 170), (150, 20, 150)):
        s.capsule(x0, y, x1, y, 14, P["white"], ow=0)
        s.line(x0, y, x1, y, P["white"], 14)
    s.circle(150, 44, 14, fill=P["goldL"], sw=4)
    return s


def star_ferry():
    s = icon_base("g", P["night"], P["sapphireS"])
    for x, y in ((40, 40), (150, 60), (60, 90), (130, 26)):
        s.poly(star(x, y, 7, 2.5, 4), fill=P["white"], stroke=None)
    s.path("M30,128 L162,128 L144,160 L48,160 Z", fill=P["red"], sw=6)
    s.line(40, 138, 154, 138, P["white"], 4)
    s.rect(66, 100, 60, 28, 6, fill=P["cream"], sw=5)
    for x in (78, 100):
        s.circle(x + 6, 114, 6, fill=P["blueL"], sw=3)
    s.capsule(96, 100, 96, 62, 5, P["brown"])
    s.poly(star(96, 50, 20, 8, 5), fill=P["gold"], sw=5)
    s.path("M20,168 C50,160 70,176 96,168 C122,160 142,176 172,168", fill=None, stroke=P["blueL"], sw=5)
    return s


ICONS = [
    ("PebbleKnight", pebble_knight), ("ThunderOwl", thunder_owl), ("GlassCastle", glass_castle),
    ("EmberIsle", ember_isle), ("JadeRanger", jade_ranger), ("PetalDrift", petal_drift),
    ("CopperKite", copper_kite), ("MoonGarden", moon_garden), ("CloudBakery", cloud_bakery),
    ("LanternMaze", lantern_maze), ("FrostForge", frost_forge), ("PaperFox", paper_fox),
    ("IronOrchard", iron_orchard), ("BrassBeetle", brass_beetle), ("VelvetHollow", velvet_hollow),
    ("MistValley", mist_valley), ("StarFerry", star_ferry),
]

# --- promotion pictures, 1600 x 800 --------------------------------------------------

W, H = 1600, 800


def _cloud(s, cx, cy, k, fill=P["white"], shade=P["cloudS"]):
    s.path(blob(cx, cy + 8 * k, 120 * k, 46 * k, 12, 0.12, int(cx + cy)), fill=shade, sw=6)
    s.path(blob(cx, cy, 120 * k, 46 * k, 12, 0.12, int(cx + cy)), fill=fill, sw=6)
    for dx, r in ((-50, 42), (10, 56), (62, 38)):
        s.circle(cx + dx * k, cy - 22 * k, r * k, fill=fill, stroke=None)


def _loaf(s, cx, cy, k, rot=0):
    s.open(transform="rotate(%s %s %s)" % (f(rot), f(cx), f(cy)))
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx - 60 * k), f(cy + 22 * k), f(cx - 66 * k), f(cy - 36 * k), f(cx + 66 * k), f(cy - 36 * k), f(cx + 60 * k), f(cy + 22 * k),
        f(cx + 30 * k), f(cy + 32 * k), f(cx - 30 * k), f(cy + 32 * k), f(cx - 60 * k), f(cy + 22 * k)), fill=P["woodL"], sw=5)
    for dx in (-30, 0, 30):
        s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx + (dx - 8) * k), f(cy - 14 * k), f(cx + dx * k), f(cy - 4 * k), f(cx + dx * k), f(cy + 2 * k),
                                              f(cx + (dx + 6) * k), f(cy + 10 * k)), fill=None, stroke=P["brown"], sw=5 * k)
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx - 40 * k), f(cy - 16 * k), f(cx - 30 * k), f(cy - 26 * k), f(cx - 14 * k), f(cy - 28 * k), f(cx), f(cy - 28 * k)),
           fill=None, stroke=P["orangeL"], sw=6 * k)
    s.close()


def _bun(s, cx, cy, k):
    s.circle(cx, cy + 4 * k, 40 * k, fill=P["woodS"], sw=5)
    s.circle(cx, cy, 40 * k, fill=P["woodL"], sw=5)
    s.path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(cx - 14 * k), f(cy - 14 * k), f(cx + 14 * k), f(cy + 14 * k),
                                          f(cx + 14 * k), f(cy - 14 * k), f(cx - 14 * k), f(cy + 14 * k)), fill=None, stroke=P["brown"], sw=5 * k)
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx - 28 * k), f(cy - 12 * k), f(cx - 24 * k), f(cy - 26 * k), f(cx - 12 * k), f(cy - 32 * k), f(cx), f(cy - 32 * k)),
           fill=None, stroke=P["orangeL"], sw=6 * k)


def _big_cloud(s, cx, cy, rx, ry, bumps, seed):
    """A cloud with outlined bumps on top: bumps and body outlined, then the inside filled
    again so that only the outer edge keeps its ink."""
    s.path(blob(cx, cy + 18, rx, ry, 16, 0.06, seed), fill=P["cloudS"], sw=8)
    for dx, dy, r in bumps:
        s.circle(cx + dx, cy + dy, r, fill=P["white"], sw=8)
    s.path(blob(cx, cy, rx, ry, 16, 0.06, seed), fill=P["white"], sw=8)
    for dx, dy, r in bumps:
        s.circle(cx + dx, cy + dy, r - 5, fill=P["white"], stroke=None)
    s.path(blob(cx, cy, rx - 6, ry - 6, 16, 0.06, seed), fill=P["white"], stroke=None)


def ads_cloud_bakery():
    s = Svg(W, H)
    sky = s.linear("sky", 0, 0, 0, H, [(0, P["skyTop"]), (1, P["skyBottom"])])
    s.rect(0, 0, W, H, 0, fill=sky, stroke=None)
    s.circle(1320, 150, 80, fill=P["goldL"], stroke=P["gold"], sw=8)
    # far clouds
    for cx, cy, k in ((160, 180, 0.9), (1460, 380, 0.8), (420, 90, 0.6), (1150, 70, 0.55), (120, 560, 1.0), (1500, 640, 1.1)):
        _cloud(s, cx, cy, k, fill=P["cloud"], shade=P["cloudS"])
    # the big cloud the bakery stands on
    _big_cloud(s, 800, 620, 420, 110, ((-300, -60, 90), (-150, -80, 120), (60, -90, 130), (250, -70, 100)), 21)
    # the bakery
    s.rect(600, 330, 400, 250, 10, fill=P["cream"], sw=8)
    s.rect(880, 170, 56, 120, 6, fill=P["brownL"], sw=7)
    for i, (cx, cy, r) in enumerate(((908, 140, 26), (934, 100, 32), (900, 62, 24))):
        s.circle(cx, cy, r, fill=P["white"], sw=5, opacity=0.95)
    s.poly([(570, 340), (800, 190), (1030, 340)], fill=P["red"], sw=8)
    s.path("M610,330 L990,330", fill=None, stroke=P["redL"], sw=8)
    # striped awning
    for i in range(8):
        x = 600 + i * 50
        s.path("M%s,390 L%s,390 L%s,440 C%s,458 %s,458 %s,440 Z" % (f(x), f(x + 50), f(x + 50), f(x + 44), f(x + 6), f(x)),
               fill=P["white"] if i % 2 else P["orange"], sw=5)
    s.path("M700,580 L700,490 C700,456 760,456 760,490 L760,580 Z", fill=P["brown"], sw=7)
    s.circle(748, 526, 6, fill=P["gold"], sw=3)
    s.rect(820, 470, 130, 80, 10, fill=P["blueL"], sw=7)
    s.line(885, 470, 885, 550, OUT, 5)
    _loaf(s, 852, 532, 0.35)
    _loaf(s, 918, 532, 0.35)
    # bread floating around
    _loaf(s, 420, 380, 0.9, -14)
    _loaf(s, 1190, 420, 0.8, 12)
    _bun(s, 1150, 250, 0.9)
    _bun(s, 470, 560, 0.75)
    for x, y, r in ((360, 240, 16), (1240, 560, 14), (640, 130, 12), (1010, 110, 18)):
        s.poly(star(x, y, r, r * 0.38, 4), fill=P["white"], sw=4)
    return s


def _face(s, cx, cy, r, body, hat=None, wave=0):
    """A friend's head and body; `wave` -1 or 1 raises the left or right arm."""
    if wave:
        sx, sy = cx + wave * r * 0.75, cy + r * 1.0
        hx, hy = cx + wave * r * 1.45, cy - r * 0.2
        s.capsule(sx, sy, hx, hy, r * 0.3, body, ow=5)
        s.circle(hx, hy, r * 0.26, fill=P["skin"], sw=5)
    s.circle(cx, cy + r * 1.3, r * 1.05, fill=body, sw=6)
    s.circle(cx, cy, r, fill=P["skin"], sw=6)
    for dx in (-0.36, 0.36):
        s.ellipse(cx + dx * r, cy - 0.05 * r, r * 0.09, r * 0.14, fill=OUT, stroke=None)
        s.ellipse(cx + dx * r * 1.35, cy + 0.28 * r, r * 0.14, r * 0.08, fill=P["blush"], stroke=None, opacity=0.8)
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx - r * 0.28), f(cy + r * 0.3), f(cx - r * 0.12), f(cy + r * 0.52), f(cx + r * 0.12), f(cy + r * 0.52),
                                          f(cx + r * 0.28), f(cy + r * 0.3)), fill=None, stroke=OUT, sw=5)
    if hat == "helmet":
        s.path("M%s,%s C%s,%s %s,%s %s,%s Z" % (f(cx - r * 1.02), f(cy - r * 0.15), f(cx - r), f(cy - r * 1.35), f(cx + r), f(cy - r * 1.35), f(cx + r * 1.02), f(cy - r * 0.15)),
               fill=P["steel"], sw=6)
        s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx), f(cy - r * 1.0), f(cx + r * 0.2), f(cy - r * 1.6), f(cx + r * 0.8), f(cy - r * 1.6), f(cx + r), f(cy - r * 1.3)),
               fill=None, stroke=P["red"], sw=12)
    elif hat == "crown":
        s.poly([(cx - r * 0.7, cy - r * 0.75), (cx - r * 0.8, cy - r * 1.4), (cx - r * 0.35, cy - r * 1.05), (cx, cy - r * 1.55),
                (cx + r * 0.35, cy - r * 1.05), (cx + r * 0.8, cy - r * 1.4), (cx + r * 0.7, cy - r * 0.75)], fill=P["gold"], sw=5)
    elif hat == "chef":
        s.rect(cx - r * 0.6, cy - r * 1.2, r * 1.2, r * 0.5, 6, fill=P["white"], sw=5)
        for dx, rr in ((-0.4, 0.38), (0, 0.5), (0.4, 0.38)):
            s.circle(cx + dx * r, cy - r * 1.35, rr * r, fill=P["white"], sw=5)
    elif hat == "miner":
        s.path("M%s,%s C%s,%s %s,%s %s,%s Z" % (f(cx - r * 1.0), f(cy - r * 0.3), f(cx - r), f(cy - r * 1.3), f(cx + r), f(cy - r * 1.3), f(cx + r * 1.0), f(cy - r * 0.3)),
               fill=P["gold"], sw=6)
        s.circle(cx, cy - r * 0.75, r * 0.22, fill=P["fireL"], sw=4)


def _bubble(s, cx, cy, w, h, fill, tail_left=True):
    t = -1 if tail_left else 1
    s.poly([(cx + t * w * 0.04, cy + h / 2 - 8), (cx + t * w * 0.36, cy + h / 2 + 36), (cx + t * w * 0.3, cy + h / 2 - 8)], fill=fill, sw=6)
    s.rect(cx - w / 2, cy - h / 2, w, h, h / 2, fill=fill, sw=6)
    s.rect(cx - w / 2 + 8, cy - h / 2 + 8, w - 16, h - 16, (h - 16) / 2, fill=fill, stroke=None)
    for i in range(3):
        s.circle(cx + (i - 1) * w * 0.22, cy, h * 0.1, fill=OUT, stroke=None)


def ads_qq():
    s = Svg(W, H)
    bg = s.linear("bg", 0, 0, 0, H, [(0, P["purpleL"]), (1, P["blue"])])
    s.rect(0, 0, W, H, 0, fill=bg, stroke=None)
    # soft rays from behind the group
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        s.poly([(800, 470), (800 + math.cos(a0) * 1200, 470 + math.sin(a0) * 1200), (800 + math.cos(a1) * 1200, 470 + math.sin(a1) * 1200)],
               fill=P["white"], stroke=None, opacity=0.12)
    # hills the friends stand on
    s.path("M0,660 C300,560 560,600 800,620 C1040,600 1300,560 1600,660 L1600,800 L0,800 Z", fill=P["hillS"], sw=8)
    s.path("M0,700 C300,620 560,660 800,680 C1040,660 1300,620 1600,700 L1600,800 L0,800 Z", fill=P["hill"], stroke=None)
    # chat bubbles over their heads
    _bubble(s, 470, 190, 220, 110, P["white"], tail_left=False)
    _bubble(s, 1130, 170, 240, 120, P["cream"])
    _bubble(s, 800, 225, 170, 84, P["greenL"], tail_left=False)
    for x, y, col in ((300, 330, P["ruby"]), (1320, 330, P["rubyL"]), (640, 270, P["redL"]), (980, 260, P["ruby"])):
        s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(x), f(y + 22), f(x - 40), f(y - 4), f(x - 20), f(y - 34), f(x), f(y - 14),
            f(x + 20), f(y - 34), f(x + 40), f(y - 4), f(x), f(y + 22)), fill=col, sw=5)
    for x, y, r in ((220, 120, 18), (1470, 250, 20), (620, 60, 12), (1000, 420, 14), (560, 420, 12)):
        s.poly(star(x, y, r, r * 0.38, 4), fill=P["white"], sw=4)
    # a row of friends: the knight in the middle, the king, the baker and miners around
    _face(s, 560, 520, 62, P["green"], "chef", wave=-1)
    _face(s, 1040, 520, 62, P["purple"], "crown", wave=1)
    _face(s, 800, 470, 78, P["red"], "helmet", wave=1)
    _face(s, 360, 560, 54, P["blue"], "miner", wave=-1)
    _face(s, 1240, 560, 54, P["orange"], "miner", wave=1)
    return s


# --- the rate panel's stars -----------------------------------------------------------

def rate_stars():
    s = Svg(420, 100)
    for i, x in enumerate((50, 130, 210, 290, 370)):
        y = 54 if i in (0, 4) else (46 if i in (1, 3) else 40)
        r = 36 if i == 2 else 32
        s.poly(star(x, y + 4, r, r * 0.45, 5), fill=P["goldS"], sw=5)
        s.poly(star(x, y, r, r * 0.45, 5), fill=P["gold"], sw=5)
        s.poly(star(x - r * 0.15, y - r * 0.2, r * 0.35, r * 0.16, 5), fill=P["goldL"], stroke=None)
    return s


def btn_more():
    """The menu's "more games" button: four little title tiles."""
    s, (cx, cy), r = round_button(90, P["purple"], P["purpleS"])
    for (dx, dy), col in zip(((-12, -12), (12, -12), (-12, 12), (12, 12)), (P["gold"], P["greenL"], P["blueL"], P["redL"])):
        s.rect(cx + dx - 10, cy + dy - 10, 20, 20, 6, fill=col, sw=3.5)
    return s


def btn_qq():
    """The menu's QQ-group button: a chat bubble with three dots."""
    s, (cx, cy), r = round_button(90, P["green"], P["greenS"])
    s.poly([(cx - 10, cy + 10), (cx - 18, cy + 24), (cx + 2, cy + 12)], fill=P["white"], sw=3.5)
    s.rect(cx - 24, cy - 18, 48, 32, 16, fill=P["white"], sw=3.5)
    s.rect(cx - 20, cy - 14, 40, 24, 12, fill=P["white"], stroke=None)
    for dx in (-11, 0, 11):
        s.circle(cx + dx, cy - 2, 3.5, fill=OUT, stroke=None)
    return s


def build(out):
    for name, draw in ICONS:
        draw().save(out("UI/Art/ICON/%s.svg" % name))
    ads_cloud_bakery().save(out("UI/Art/AdsImage/CloudBakery.svg"))
    ads_qq().save(out("UI/Art/AdsImage/QQ.svg"))
    rate_stars().save(out("UI/Art/Promo/rate_stars.svg"))
    btn_more().save(out("UI/Art/Promo/btn_more.svg"))
    btn_qq().save(out("UI/Art/Promo/btn_qq.svg"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "resources")))
    args = ap.parse_args()
    written = []

    def out(rel):
        path = os.path.join(args.out, rel)
        written.append(path)
        return path

    build(out)
    print("wrote %d pictures under %s" % (len(written), args.out))


if __name__ == "__main__":
    main()
