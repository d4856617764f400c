"""Boot-scene art: the studio emblem the logo screen shows (its name is a text label below it)."""
import math

from svgkit import P, Svg, star


def studio_logo():
    """480 x 480: a round stone badge in a gold ring, a crossed pick and hammer behind a cut
    emerald, sparkles around it."""
    s = Svg(480, 480)
    cx, cy = 240, 240
    s.circle(cx, cy + 10, 214, fill=P["ink"], stroke=None, opacity=0.18)   # soft shadow
    s.circle(cx, cy, 214, fill=P["goldS"], sw=8)                           # ring
    s.circle(cx, cy - 6, 204, fill=P["gold"], stroke=None)
    s.path("M70,170 C100,96 170,48 250,44", fill=None, stroke=P["goldL"], sw=10)
    s.circle(cx, cy, 176, fill=P["stone"], sw=7)                           # stone face
    s.circle(cx, cy + 8, 168, fill=P["stoneS"], stroke=None, opacity=0.45)
    s.circle(cx, cy - 4, 162, fill=P["stone"], stroke=None)
    for i in range(12):                                                    # rivets on the ring
        a = math.radians(i * 30 + 15)
        s.circle(cx + math.cos(a) * 195, cy + math.sin(a) * 195, 7, fill=P["goldL"], sw=3)

    # crossed tools behind the gem
    for mirror in (False, True):
        t = "translate(240 244) rotate(%d) scale(0.84)" % (45 if not mirror else -45)
        s.open(transform=t)
        s.capsule(0, -150, 0, 120, 24, P["wood"], ow=6)
        s.line(-5, -140, -5, 110, P["woodL"], 5)
        if not mirror:   # pick head
            s.path("M-108,-128 C-60,-168 60,-168 108,-128 L96,-112 C50,-140 -50,-140 -96,-112 Z",
                   fill=P["steel"], sw=7)
            s.path("M-80,-132 C-40,-152 40,-152 80,-132", fill=None, stroke=P["steelL"], sw=5)
        else:            # hammer head
            s.rect(-58, -178, 116, 60, 12, fill=P["steel"], sw=7)
            s.rect(-46, -170, 92, 16, 6, fill=P["steelL"], stroke=None)
        s.rect(-22, -132, 44, 30, 8, fill=P["steelS"], sw=6)
        s.close()

    # the cut emerald
    gem = [(240, 148), (318, 206), (290, 318), (190, 318), (162, 206)]
    s.poly([(x, y + 10) for x, y in gem], fill=P["ink"], stroke=None, opacity=0.25)
    s.poly(gem, fill=P["emerald"], sw=7)
    s.poly([(240, 148), (318, 206), (240, 226), (162, 206)], fill=P["emeraldL"], sw=4)
    s.poly([(240, 226), (290, 318), (190, 318)], fill=P["emeraldS"], sw=4)
    s.line(240, 226, 240, 318, P["ink"], 4)
    s.path("M200,196 L240,170", fill=None, stroke=P["white"], sw=7, opacity=0.8)

    for x, y, r in ((150, 150, 16), (336, 140, 12), (346, 300, 14), (130, 306, 10)):
        s.poly(star(x, y, r, r * 0.35, 4), fill=P["white"], sw=3)
    return s


def build(out):
    studio_logo().save(out("Art/Boot/studio_logo.svg"))
