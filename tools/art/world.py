"""The mine cave, ground, sky, scenery, sun and moon, impact effect, speech bubble, coin."""
import math
import random

from svgkit import P, OUT, Svg, f, star, blob, mix

# ---------------------------------------------------------------------------
# Mine cave: 400 x 340, ground line at the bottom edge, pivot bottom centre.
CW, CH = 400, 340
CAVE_OUTLINE = [(8, 338), (12, 276), (30, 232), (40, 196), (66, 160), (88, 128), (118, 104), (138, 80), (170, 62),
                (196, 40), (230, 46), (256, 60), (282, 72), (306, 100), (330, 128), (348, 160), (370, 204), (380, 240),
                (388, 280), (392, 338)]
ENTRANCE = "M130,338 L130,236 C130,188 162,160 200,160 C238,160 270,188 270,236 L270,338 Z"
# where the cave throws ore from and where the layer sign hangs (sprite pixels)
CAVE_FIRE_POINT = (200, 250)
CAVE_SIGN_POINT = (200, 118)

BOULDERS = [  # cx, cy, rx, ry, seed, shade (0 light, 1 mid, 2 dark)
    (70, 250, 46, 40, 1, 1), (330, 250, 46, 42, 2, 1), (110, 170, 44, 36, 3, 0), (290, 170, 44, 36, 4, 0),
    (200, 88, 60, 34, 5, 0), (150, 110, 36, 28, 6, 1), (258, 112, 36, 28, 7, 1), (40, 310, 30, 24, 8, 2),
    (364, 310, 30, 24, 9, 2), (96, 300, 28, 26, 10, 2), (304, 300, 28, 26, 11, 2),
]

# crack start points, in the order they appear as the stages progress
CRACK_STARTS = [(200, 70, 90), (120, 150, 60), (290, 150, 120), (70, 230, 70), (330, 228, 110),
                (160, 100, 40), (250, 96, 140), (44, 290, 80), (356, 290, 100), (100, 196, 20), (300, 196, 160),
                (226, 60, 60)]


def _cave_outline_path():
    pts = CAVE_OUTLINE
    d = "M%s,%s" % (f(pts[0][0]), f(pts[0][1]))
    inner = pts[1:-1]
    # smooth top through the inner points
    full = [pts[0]] + inner + [pts[-1]]
    for i in range(1, len(full)):
        p0 = full[max(0, i - 2)]
        p1, p2 = full[i - 1], full[i]
        p3 = full[min(len(full) - 1, i + 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += "C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + "Z"


def _crack(s, x, y, heading, length, seed, width):
    """A jagged dark crack with a lit lower lip and one side branch."""
    rnd = random.Random(seed)
    pts = [(x, y)]
    a = math.radians(heading)
    step = length / 5
    for i in range(5):
        a += rnd.uniform(-0.5, 0.5)
        side = (-1 if i % 2 else 1) * step * 0.35
        x += math.cos(a) * step - math.sin(a) * side
        y += math.sin(a) * step + math.cos(a) * side
        pts.append((x, y))
    s.polyline([(px + 1.5, py + 2.5) for px, py in pts], stroke=P["rockL"], sw=width * 0.8)
    s.polyline(pts, stroke=OUT, sw=width)
    i = rnd.randint(2, 3)
    bx, by = pts[i]
    b = a + rnd.choice((-1, 1)) * 1.0
    s.polyline([(bx, by), (bx + math.cos(b) * step * 1.3, by + math.sin(b) * step * 1.3)], stroke=OUT, sw=width * 0.6)


def cave(stage):
    """Stage 0 whole, 4 close to breaking."""
    s = Svg(CW, CH)
    s.ellipse(200, 336, 200, 8, fill=OUT, stroke=None, opacity=0.2)
    s.path(_cave_outline_path(), fill=P["rock"], sw=6)
    shades = [(P["rockL"], mix(P["rockL"], P["shine"], 0.35)), (P["rock"], P["rockL"]), (P["rockS"], P["rock"])]
    for cx, cy, rx, ry, seed, shade in BOULDERS:
        body, light = shades[shade]
        s.path(blob(cx, cy, rx, ry, 8, 0.12, seed), fill=body, sw=4)
        s.path(blob(cx - rx * 0.2, cy - ry * 0.3, rx * 0.45, ry * 0.25, 6, 0.15, seed + 50), fill=light, stroke=None)
    # cracks and chips
    n = [0, 2, 5, 8, 12][stage]
    for i, (x, y, h) in enumerate(CRACK_STARTS[:n]):
        _crack(s, x, y, h, 44 + 12 * stage, 100 + i, 3 + stage * 1.1)
    for cx, cy, col in ((150, 132, "ruby"), (262, 140, "emerald"), (84, 250, "gold"), (318, 246, "sapphire"))[: max(0, stage - 1) * 2 - 2 if stage > 2 else 0]:
        s.poly([(cx, cy - 7), (cx + 6, cy), (cx, cy + 7), (cx - 6, cy)], fill=P[col], sw=2.5)
        s.poly(star(cx + 6, cy - 7, 5, 1.5, 4), fill=P["white"], stroke=None)
    if stage >= 3:
        for cx, cy, r, seed in ((96, 130, 12, 1), (310, 132, 11, 2), (220, 66, 10, 3))[: stage - 1]:
            s.path(blob(cx, cy, r, r * 0.8, 6, 0.25, seed), fill=P["rockD"], sw=3)
    # entrance: darkness and timber frame
    s.path(ENTRANCE, fill=P["cave"], sw=6)
    s.path("M150,338 L150,240 C150,206 172,184 200,184 C228,184 250,206 250,240 L250,338 Z", fill="#1b131c", stroke=None)
    s.path("M100,338 C130,330 270,330 300,338 Z", fill=P["rockD"], stroke=None, opacity=0.5)
    for x in (124, 262):
        s.rect(x, 196, 16, 142, 3, fill=P["wood"], sw=4)
        s.line(x + 5, 204, x + 5, 330, P["woodL"], 3)
    s.rect(112, 180, 176, 22, 4, fill=P["wood"], sw=4)
    s.line(118, 187, 282, 187, P["woodL"], 3)
    for x in (122, 278):
        s.circle(x, 191, 3, fill=P["woodS"], stroke=None)
    # rails leading out of the mine
    s.path("M166,338 L182,300 M234,338 L218,300", fill=None, stroke=P["steelS"], sw=4)
    for y, w in ((332, 44), (318, 36), (306, 30)):
        s.line(200 - w, y, 200 + w, y, P["woodS"], 4)
    # lantern on the left post
    s.line(132, 202, 132, 214, OUT, 3)
    s.rect(124, 214, 16, 20, 4, fill=P["fireL"], sw=3)
    s.rect(122, 210, 20, 6, 2, fill=P["steelD"], sw=2.5)
    s.circle(132, 224, 14, fill=P["fireL"], stroke=None, opacity=0.25)
    # grass at the foot
    for x in (20, 60, 104, 300, 346, 384):
        s.path("M%s,338 l4,-14 l4,10 l4,-16 l4,12 l4,-10 l2,18 z" % f(x - 12), fill=P["grass"], sw=3)
    if stage >= 4:
        for cx, cy, r, seed in ((60, 330, 10, 4), (84, 334, 7, 5), (330, 332, 9, 6), (352, 334, 6, 7), (110, 334, 5, 8)):
            s.path(blob(cx, cy, r, r * 0.75, 6, 0.25, seed), fill=P["rockS"], sw=3)
    return s


# Depth bands: one overlay per ore kind, laid over the cave while the current layer throws
# that kind at most (copper at the top ... diamond at the bottom). Each darkens and tints the
# rock, opens veins of the band's colour and sets glints of its ore in the stone.
CAVE_BANDS = [  # ore, rock wash (colour, opacity), vein colour
    ("copper", ("#c98a5a", 0.0), None),
    ("iron", ("#5f6b7c", 0.3), "ironS"),
    ("silver", ("#6f86b0", 0.38), "silverS"),
    ("gold", ("#7a5a24", 0.42), "goldS"),
    ("emerald", ("#24584a", 0.48), "emeraldS"),
    ("ruby", ("#5c2236", 0.52), "rubyS"),
    ("sapphire", ("#1f2a66", 0.56), "sapphireS"),
    ("diamond", ("#1a1428", 0.62), "diamondS"),
]
# rock only: the outline with the timber frame and the mouth cut out (even-odd)
_FRAME_HOLE = "M112,338 L112,180 L138,180 C150,166 172,160 200,160 C228,160 250,166 262,180 L288,180 L288,338 Z"
BAND_GLINTS = [(150, 132), (262, 140), (84, 250), (318, 246), (200, 70), (112, 206), (300, 200), (60, 300),
               (344, 300), (236, 100), (170, 96), (40, 262), (362, 262), (226, 140)]
BAND_VEINS = [(96, 120, 30), (300, 118, 150), (52, 210, 60), (352, 206, 120), (180, 52, 10), (250, 58, 170)]


def cave_band(index):
    ore, (wash, alpha), vein = CAVE_BANDS[index]
    s = Svg(CW, CH)
    if alpha > 0:
        s.path(_cave_outline_path() + _FRAME_HOLE, fill=wash, stroke=None, opacity=alpha, extra='fill-rule="evenodd"')
    rnd = random.Random(300 + index)
    if vein:
        for i, (x, y, h) in enumerate(BAND_VEINS[: min(len(BAND_VEINS), index + 1)]):
            pts = [(x, y)]
            a = math.radians(h)
            for _ in range(4):
                a += rnd.uniform(-0.6, 0.6)
                x, y = x + math.cos(a) * 14, y + math.sin(a) * 14
                pts.append((x, y))
            s.polyline(pts, stroke=P[vein], sw=5)
            s.polyline([(px + 1, py - 1.5) for px, py in pts], stroke=P[ore + "L"], sw=1.8, opacity=0.8)
    # glints of the band's ore: more of them the deeper the band
    for cx, cy in BAND_GLINTS[: 3 + index + index // 2]:
        r = rnd.uniform(5, 8)
        s.poly([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)], fill=P[ore], sw=2.5)
        s.poly([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy)], fill=P[ore + "L"], stroke=None, opacity=0.9)
        if rnd.random() < 0.5 + index * 0.05:
            s.poly(star(cx + r * 0.9, cy - r * 0.9, 5, 1.4, 4), fill=P["white"], stroke=None)
    return s


def sparkle(frame):
    """A burst of four-pointed stars (160 x 160, centre): the flourish of a new layer or weapon."""
    s = Svg(160, 160)
    grow = [0.45, 0.8, 1.0, 0.7][frame]
    fade = [1, 1, 0.85, 0.5][frame]
    for i in range(8):
        a = math.radians(i * 45 + 22.5 * (frame % 2))
        d = 18 + 44 * grow * (1 if i % 2 == 0 else 0.75)
        x, y = 80 + math.cos(a) * d, 80 + math.sin(a) * d
        r = (11 if i % 2 == 0 else 7) * (1.2 - 0.3 * grow)
        s.poly(star(x, y, r, r * 0.32, 4), fill=P["goldL"] if i % 2 else P["white"], sw=2.5, opacity=fade)
    if frame < 2:
        s.circle(80, 80, 14 + 10 * frame, fill=P["goldL"], stroke=None, opacity=0.45 - 0.15 * frame)
    return s


def cave_flash():
    """The cave's silhouette in white, laid over (or shown instead of) the cave for a hit."""
    s = Svg(CW, CH)
    s.path(_cave_outline_path(), fill=P["white"], stroke=P["white"], sw=10, opacity=0.85)
    return s


def cave_sign():
    """Wooden board for the layer number label (120 x 76, pivot centre)."""
    s = Svg(120, 76)
    s.line(30, 4, 30, 20, P["brownS"], 4)
    s.line(90, 4, 90, 20, P["brownS"], 4)
    s.rect(6, 16, 108, 54, 10, fill=P["wood"], sw=5)
    s.rect(14, 24, 92, 38, 6, fill=P["woodL"], stroke=P["woodS"], sw=2.5)
    for x, y in ((16, 22), (104, 22)):
        s.circle(x, y, 3, fill=P["steelS"], stroke=None)
    return s


# ---------------------------------------------------------------------------
# Ground: 256 x 128, tiles horizontally; the walking surface is 14 px below the top edge.
GROUND_W, GROUND_H, GROUND_SURFACE = 256, 128, 14


def ground():
    s = Svg(GROUND_W, GROUND_H)
    s.rect(0, 14, 256, 114, 0, fill=P["dirt"], stroke=None)
    # strata lines and pebbles, kept off the edges so the tile joins
    for y, amp, ph in ((70, 4, 0), (104, 3, 1.5)):
        d = "M0,%s" % f(y)
        for x in range(0, 257, 16):
            d += " L%s,%s" % (f(x), f(y + amp * math.sin(ph + x * 2 * math.pi / 128)))
        s.path(d, fill=None, stroke=P["dirtS"], sw=3, opacity=0.6)
    rnd = random.Random(4)
    for _ in range(11):
        x, y, r = rnd.uniform(16, 240), rnd.uniform(48, 120), rnd.uniform(4, 8)
        s.ellipse(x, y, r, r * 0.7, fill=rnd.choice((P["dirtL"], P["dirtS"], P["stoneL"])), sw=2.5)
    # grass band with a scalloped lower edge (period 32 divides the tile)
    d = "M0,0 L256,0 L256,34"
    for i in range(8, 0, -1):
        x0 = i * 32
        d += " Q%s,%s %s,%s" % (f(x0 - 16), f(44), f(x0 - 32), f(34))
    d += " Z"
    s.path(d, fill=P["grass"], stroke=None)
    d2 = "M256,34"
    for i in range(8, 0, -1):
        x0 = i * 32
        d2 += " Q%s,%s %s,%s" % (f(x0 - 16), f(44), f(x0 - 32), f(34))
    s.path(d2, fill=None, stroke=P["grassS"], sw=4)
    s.rect(0, 14, 256, 6, 0, fill=P["grassL"], stroke=None)
    # tufts above the surface line
    for x in (18, 58, 98, 138, 178, 218):
        s.path("M%s,14 l5,-12 l4,9 l5,-11 l4,14 z" % f(x), fill=P["grass"], stroke=P["grassS"], sw=2.5)
    s.line(0, 14, 256, 14, P["grassS"], 3)
    return s


def ground_deep():
    """Plain earth under the ground strip, 256 x 128, tiles both ways."""
    s = Svg(GROUND_W, GROUND_H)
    s.rect(0, 0, 256, 128, 0, fill=P["dirtS"], stroke=None)
    d = "M0,64"
    for x in range(0, 257, 16):
        d += " L%s,%s" % (f(x), f(64 + 4 * math.sin(x * 2 * math.pi / 128)))
    s.path(d, fill=None, stroke=P["dirt"], sw=3, opacity=0.6)
    rnd = random.Random(8)
    for _ in range(8):
        x, y, r = rnd.uniform(16, 240), rnd.uniform(14, 114), rnd.uniform(4, 7)
        s.ellipse(x, y, r, r * 0.7, fill=rnd.choice((P["dirt"], P["stoneS"])), sw=2.5)
    return s


# ---------------------------------------------------------------------------
# Sky and scenery (drawn in day colours; the game tints them towards night).

def sky():
    s = Svg(1920, 1080)
    g = s.linear("sky", 0, 0, 0, 1080, [(0, P["skyTop"]), (0.7, P["skyBottom"]), (1, "#e8f7ff")])
    s.rect(0, 0, 1920, 1080, 0, fill=g, stroke=None)
    return s


def _ridge(w, base, heights, seed, period_pts):
    """A tileable ridge line: heights repeat at the tile's width."""
    rnd = random.Random(seed)
    n = period_pts
    ys = [base - rnd.uniform(*heights) for _ in range(n)]
    pts = [(i * w / n, ys[i]) for i in range(n)] + [(w, ys[0])]
    d = "M0,%s" % f(pts[0][1])
    for i in range(1, len(pts)):
        p0 = pts[i - 2] if i >= 2 else (pts[-2][0] - w, pts[-2][1])
        p1, p2 = pts[i - 1], pts[i]
        p3 = pts[i + 1] if i + 1 < len(pts) else (pts[1][0] + w, pts[1][1])
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += "C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d


def mountains_far():
    s = Svg(1024, 400)
    rnd = random.Random(9)
    d = "M0,400 L0,250"
    peaks = [(0, 250), (110, 120), (220, 230), (330, 70), (470, 220), (590, 130), (700, 240), (820, 90), (940, 210), (1024, 250)]
    for x, y in peaks[1:]:
        d += " L%s,%s" % (f(x), f(y))
    d += " L1024,400 Z"
    line = mix(P["night"], "#a8c4e8", 0.5)
    s.path(d, fill="#a8c4e8", stroke=line, sw=3)
    for x, y in peaks[1:-1]:
        if y < 150:
            s.path("M%s,%s l-26,%s l12,-8 l14,10 l14,-10 l12,8 z" % (f(x), f(y), f(40)), fill="#eef6ff", stroke=None)
    return s


def hills_far():
    s = Svg(1024, 300)
    d = _ridge(1024, 150, (10, 90), 21, 8)
    s.path(d + " L1024,300 L0,300 Z", fill=P["hillFar"], stroke=None)
    s.path(d, fill=None, stroke=P["hillFarS"], sw=4)
    return s


def hills_near():
    s = Svg(1024, 260)
    d = _ridge(1024, 120, (0, 70), 33, 6)
    s.path(d + " L1024,260 L0,260 Z", fill=P["hill"], stroke=None)
    s.path(d, fill=None, stroke=P["hillS"], sw=5)
    rnd = random.Random(5)
    for _ in range(7):
        x, y = rnd.uniform(60, 960), rnd.uniform(170, 240)
        s.ellipse(x, y, 26, 6, fill=P["hillS"], stroke=None, opacity=0.5)
    return s


def tree_round():
    s = Svg(180, 240)
    s.ellipse(90, 234, 46, 6, fill=OUT, stroke=None, opacity=0.18)
    s.path("M80,236 L82,150 C70,140 60,136 56,130 C66,132 76,136 84,140 L86,118 L96,118 L96,150 C104,140 114,134 122,132 C116,142 106,148 98,156 L100,236 Z", fill=P["wood"], sw=4)
    for cx, cy, r in ((58, 110, 42), (122, 104, 44), (90, 70, 52), (90, 124, 40)):
        s.circle(cx, cy, r, fill=P["leaf"], sw=5)
    for cx, cy, r in ((58, 110, 36), (122, 104, 38), (90, 70, 46), (90, 124, 34)):
        s.circle(cx, cy, r, fill=P["leaf"], stroke=None)
    s.path("M64,52 C74,34 96,28 112,36", fill=None, stroke=P["leafL"], sw=8)
    for cx, cy in ((70, 120), (112, 92), (96, 140), (124, 126)):
        s.path("M%s,%s q6,-6 12,0" % (f(cx), f(cy)), fill=None, stroke=P["leafS"], sw=3.5)
    return s


def tree_pine():
    s = Svg(140, 260)
    s.ellipse(70, 254, 34, 5, fill=OUT, stroke=None, opacity=0.18)
    s.rect(60, 206, 20, 50, 4, fill=P["woodS"], sw=4)
    for top, bottom, half in ((14, 100, 34), (56, 156, 48), (100, 214, 62)):
        s.path("M70,%s C78,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s 62,%s 70,%s Z" % (
            f(top), f(top + 20), f(70 + half * 0.7), f(bottom - 30), f(70 + half), f(bottom),
            f(70 + half * 0.3), f(bottom + 8), f(70 - half * 0.3), f(bottom + 8), f(70 - half), f(bottom),
            f(70 - half * 0.7), f(bottom - 30), f(top + 20), f(top)), fill=P["leafS"], sw=5)
        s.path("M70,%s C66,%s %s,%s %s,%s" % (f(top + 10), f(top + 30), f(70 - half * 0.5), f(bottom - 30), f(70 - half * 0.75), f(bottom - 6)),
               fill=None, stroke=P["leaf"], sw=5)
    return s


def bush():
    s = Svg(160, 90)
    s.ellipse(80, 86, 70, 5, fill=OUT, stroke=None, opacity=0.18)
    for cx, cy, r in ((40, 60, 28), (120, 60, 28), (80, 44, 36)):
        s.circle(cx, cy, r, fill=P["leaf"], sw=5)
    for cx, cy, r in ((40, 60, 23), (120, 60, 23), (80, 44, 31)):
        s.circle(cx, cy, r, fill=P["leaf"], stroke=None)
    s.rect(14, 60, 132, 28, 12, fill=P["leaf"], stroke=None)
    s.path("M14,72 C14,84 20,88 30,88 L130,88 C140,88 146,84 146,72", fill=None, stroke=OUT, sw=5)
    s.path("M62,26 C72,18 86,16 96,22", fill=None, stroke=P["leafL"], sw=6)
    for cx, cy, col in ((50, 58, P["red"]), (104, 50, P["gold"]), (86, 70, P["red"])):
        s.circle(cx, cy, 4.5, fill=col, sw=2.5)
    return s


def cloud(variant):
    w, h = (300, 140) if variant == 1 else (220, 110)
    s = Svg(w, h)
    if variant == 1:
        parts = ((70, 84, 44), (130, 60, 56), (200, 70, 48), (250, 92, 34))
        base = (30, 90, 250, 40)
    else:
        parts = ((60, 66, 36), (112, 48, 42), (162, 68, 34))
        base = (24, 66, 176, 30)
    line = P["cloudS"]
    for cx, cy, r in parts:
        s.circle(cx, cy, r, fill=P["cloud"], stroke=line, sw=5)
    s.rect(base[0], base[1], base[2], base[3], base[3] / 2, fill=P["cloud"], stroke=line, sw=5)
    for cx, cy, r in parts:
        s.circle(cx, cy, r - 2.5, fill=P["cloud"], stroke=None)
    s.rect(base[0] + 2.5, base[1] + 2.5, base[2] - 5, base[3] - 5, base[3] / 2 - 2.5, fill=P["cloud"], stroke=None)
    return s


def sun():
    s = Svg(200, 200)
    glow = s.radial("sunglow", 100, 100, 100, [(0, P["goldL"], 0.7), (0.6, P["goldL"], 0.25), (1, P["goldL"], 0)])
    s.circle(100, 100, 100, fill=glow, stroke=None)
    for i in range(12):
        a = math.radians(i * 30)
        a1, a2 = a - 0.13, a + 0.13
        s.poly([(100 + 58 * math.cos(a1), 100 + 58 * math.sin(a1)), (100 + 88 * math.cos(a), 100 + 88 * math.sin(a)),
                (100 + 58 * math.cos(a2), 100 + 58 * math.sin(a2))], fill=P["orange"], stroke=P["orangeS"], sw=3)
    s.circle(100, 100, 56, fill=P["gold"], stroke=P["orangeS"], sw=5)
    s.path("M64,84 C70,64 88,54 106,54", fill=None, stroke=P["goldL"], sw=7)
    for ex in (82, 118):
        s.path("M%s,98 q8,-9 16,0" % f(ex - 8), fill=None, stroke=OUT, sw=4)
    s.path("M84,116 Q100,130 116,116", fill=None, stroke=OUT, sw=4)
    for cx in (72, 128):
        s.ellipse(cx, 112, 7, 4, fill=P["orange"], stroke=None, opacity=0.8)
    return s


def moon():
    s = Svg(180, 180)
    glow = s.radial("moonglow", 90, 90, 90, [(0, "#fff8d0", 0.45), (0.6, "#fff8d0", 0.15), (1, "#fff8d0", 0)])
    s.circle(90, 90, 90, fill=glow, stroke=None)
    crescent = "M112,30 C78,30 50,58 50,92 C50,126 78,152 112,152 C124,152 134,148 142,142 C110,140 86,118 86,90 C86,64 104,42 130,36 C124,32 118,30 112,30 Z"
    s.path(crescent, fill="#fff3b8", stroke="#c9b46a", sw=5)
    for cx, cy, r in ((68, 92, 7), (80, 126, 5), (76, 60, 4)):
        s.circle(cx, cy, r, fill="#efdf98", stroke=None)
    s.path("M74,100 q7,6 14,0", fill=None, stroke=OUT, sw=3.5)         # sleepy eye
    s.ellipse(84, 112, 5, 3, fill=P["blush"], stroke=None, opacity=0.6)
    for cx, cy, r in ((150, 70, 8), (140, 108, 5), (36, 40, 6)):
        s.poly(star(cx, cy, r, r * 0.4, 4), fill="#fff3b8", stroke="#c9b46a", sw=2)
    return s


# ---------------------------------------------------------------------------
# Impact: 4 frames of 160 x 160, centred on the point struck.

def impact(frame):
    s = Svg(160, 160)
    c = 80
    rnd = random.Random(7)
    debris = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.8, 1.2), rnd.uniform(4, 8)) for _ in range(7)]
    if frame == 0:
        s.poly(star(c, c, 40, 14, 8, -90), fill=P["white"], stroke=P["goldL"], sw=4)
        s.circle(c, c, 10, fill=P["white"], stroke=None)
    elif frame == 1:
        s.poly(star(c, c, 66, 26, 8, -67.5), fill=P["fireL"], stroke=P["orange"], sw=5)
        s.poly(star(c, c, 42, 16, 8, -90), fill=P["white"], stroke=None)
        for a, k, r in debris:
            s.circle(c + math.cos(a) * 40 * k, c + math.sin(a) * 40 * k, r * 0.8, fill=P["rock"], sw=2.5)
    elif frame == 2:
        s.circle(c, c, 58, fill=None, stroke=P["fireL"], sw=8, opacity=0.9)
        s.circle(c, c, 58, fill=None, stroke=P["white"], sw=3)
        s.poly(star(c, c, 30, 12, 8, -67.5), fill=P["white"], stroke=P["goldL"], sw=3, opacity=0.9)
        for a, k, r in debris:
            s.circle(c + math.cos(a) * 60 * k, c + math.sin(a) * 60 * k, r, fill=P["rock"], sw=2.5)
    else:
        for a, k, r in debris:
            x, y = c + math.cos(a) * 66 * k, c + math.sin(a) * 66 * k
            s.circle(x, y, r + 6, fill=P["cloudS"], stroke=None, opacity=0.55)
            s.circle(x, y, r * 0.7, fill=P["rockS"], sw=2, opacity=0.8)
        s.circle(c, c, 70, fill=None, stroke=P["white"], sw=3, opacity=0.5)
    return s


# ---------------------------------------------------------------------------
# Speech bubble: 240 x 140, 9-slice (left 80, right 40, top 40, bottom 44); tail bottom left.

def speech_bubble():
    s = Svg(240, 140)
    body = "M34,6 L206,6 C222,6 234,18 234,34 L234,76 C234,92 222,104 206,104 L72,104 L34,134 L46,104 L34,104 C18,104 6,92 6,76 L6,34 C6,18 18,6 34,6 Z"
    s.path(body, fill=P["white"], sw=5)
    s.path("M20,30 C20,20 26,16 36,16", fill=None, stroke=P["cloudS"], sw=5)
    return s


def coin():
    s = Svg(64, 64)
    s.circle(32, 34, 27, fill=P["goldS"], sw=4)
    s.circle(32, 31, 27, fill=P["gold"], sw=4)
    s.circle(32, 31, 19, fill=P["goldL"], stroke=P["goldS"], sw=3)
    s.poly([(32, 19), (41, 29), (32, 43), (23, 29)], fill=P["gold"], stroke=P["goldS"], sw=3)
    s.path("M14,24 C16,16 22,10 30,8", fill=None, stroke=P["white"], sw=3.5, opacity=0.8)
    return s


def build(out):
    bottom = (0.5, 0)
    for i in range(5):
        cave(i).save(out("Art/Cave/cave_%d.svg" % i), pivot=bottom)
    cave_flash().save(out("Art/Cave/cave_flash.svg"), pivot=bottom)
    for i, band in enumerate(CAVE_BANDS):
        cave_band(i).save(out("Art/Cave/cave_band_%s.svg" % band[0]), pivot=bottom)
    cave_sign().save(out("Art/Cave/cave_sign.svg"))
    # the ground's origin is on its walking surface; the deep earth hangs below the strip
    ground().save(out("Art/Scenery/ground.svg"), pivot=(0.5, 1 - GROUND_SURFACE / GROUND_H))
    ground_deep().save(out("Art/Scenery/ground_deep.svg"), pivot=(0.5, 1))
    sky().save(out("Art/Scenery/sky_day.svg"), raster=0.125)
    mountains_far().save(out("Art/Scenery/mountains_far.svg"), pivot=bottom)
    hills_far().save(out("Art/Scenery/hills_far.svg"), pivot=bottom)
    hills_near().save(out("Art/Scenery/hills_near.svg"), pivot=bottom)
    tree_round().save(out("Art/Scenery/tree_round.svg"), pivot=bottom)
    tree_pine().save(out("Art/Scenery/tree_pine.svg"), pivot=bottom)
    bush().save(out("Art/Scenery/bush.svg"), pivot=bottom)
    cloud(1).save(out("Art/Scenery/cloud_1.svg"))
    cloud(2).save(out("Art/Scenery/cloud_2.svg"))
    sun().save(out("Art/Scenery/sun.svg"))
    moon().save(out("Art/Scenery/moon.svg"))
    for i in range(4):
        impact(i).save(out("Art/Effect/impact_%d.svg" % i))
        sparkle(i).save(out("Art/Effect/sparkle_%d.svg" % i))
    speech_bubble().save(out("Art/UI/speech_bubble.svg"), border=(80, 44, 40, 40))
    coin().save(out("Art/UI/coin.svg"))
