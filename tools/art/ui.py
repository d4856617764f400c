"""Interface sprites: buttons, panels, icons, markers and the title plaque."""
import math

from svgkit import P, OUT, Svg, f, star, mix

GLYPH = P["white"]


def round_button(size, face, shade, light=None):
    """A round button with a darker lip below and a soft highlight; returns (svg, centre, radius)."""
    s = Svg(size, size)
    c = size / 2
    r = size / 2 - 5
    lip = max(4, size * 0.05)
    s.circle(c, c + lip / 2, r - lip / 2, fill=shade, sw=5)
    s.circle(c, c - lip / 2, r - lip / 2, fill=face, sw=5)
    hl = light or mix(face, "#ffffff", 0.45)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(c - r * 0.6), f(c - r * 0.25), f(r * 0.7), f(r * 0.7), f(c + r * 0.05), f(c - r * 0.8)),
           fill=None, stroke=hl, sw=max(4, size * 0.05))
    return s, (c, c - lip / 2), r - lip / 2


def _tri(s, cx, cy, r, fill=GLYPH, point="right"):
    if point == "right":
        pts = [(cx - r * 0.55, cy - r), (cx + r * 0.9, cy), (cx - r * 0.55, cy + r)]
    else:
        pts = [(cx + r * 0.55, cy - r), (cx - r * 0.9, cy), (cx + r * 0.55, cy + r)]
    s.poly(pts, fill=fill, sw=4)


def btn_play():
    s, (cx, cy), r = round_button(220, P["green"], P["greenS"])
    _tri(s, cx + 6, cy, r * 0.45)
    return s


def btn_continue():
    s, (cx, cy), r = round_button(110, P["green"], P["greenS"])
    _tri(s, cx + 3, cy, r * 0.45)
    return s


def btn_pause():
    s, (cx, cy), r = round_button(110, P["orange"], P["orangeS"])
    for dx in (-11, 11):
        s.rect(cx + dx - 7, cy - 20, 14, 40, 4, fill=GLYPH, sw=4)
    return s


def btn_arrow(point):
    s, (cx, cy), r = round_button(150, P["blue"], P["blueS"])
    k = 1 if point == "right" else -1
    s.poly([(cx + k * 34, cy), (cx - k * 4, cy - 34), (cx - k * 4, cy - 14), (cx - k * 30, cy - 14),
            (cx - k * 30, cy + 14), (cx - k * 4, cy + 14), (cx - k * 4, cy + 34)], fill=GLYPH, sw=5)
    return s


def _pick_glyph(s, cx, cy, k, head=P["steel"], haft=P["wood"]):
    """A pickaxe drawn diagonally (handle bottom left, head top right), scale k."""
    s.capsule(cx - 26 * k, cy + 26 * k, cx + 16 * k, cy - 16 * k, 8 * k, haft)
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx - 10 * k), f(cy - 30 * k),
        f(cx + 8 * k), f(cy - 34 * k), f(cx + 26 * k), f(cy - 26 * k), f(cx + 34 * k), f(cy - 8 * k),
        f(cx + 28 * k), f(cy - 10 * k), f(cx + 22 * k), f(cy - 14 * k), f(cx + 18 * k), f(cy - 12 * k),
        f(cx + 16 * k), f(cy - 20 * k), f(cx + 10 * k), f(cy - 22 * k), f(cx + 8 * k), f(cy - 22 * k),
        f(cx + 4 * k), f(cy - 26 * k), f(cx - 2 * k), f(cy - 28 * k), f(cx - 10 * k), f(cy - 30 * k)),
        fill=head, sw=4)


def btn_attack():
    s, (cx, cy), r = round_button(180, P["red"], P["redS"])
    _pick_glyph(s, cx - 2, cy + 4, 1.35, head=P["white"], haft=P["woodL"])
    return s


def _anvil(s, cx, cy, k=1.0):
    s.path("M%s,%s h%s c0,%s %s,%s %s,%s v%s h%s l%s,%s h%s l%s,%s h%s v%s c%s,0 %s,%s %s,%s z" % (
        f(cx - 30 * k), f(cy - 10 * k), f(48 * k), f(8 * k), f(6 * k), f(10 * k), f(14 * k), f(10 * k),
        f(8 * k), f(-16 * k), f(6 * k), f(12 * k), f(6 * k), f(0), f(0), f(-42 * k), f(0), f(-12 * k), f(-6 * k), f(0), f(-10 * k), f(-10 * k)),
        fill=P["steelS"], sw=4)
    s.line(cx - 24 * k, cy - 5 * k, cx + 12 * k, cy - 5 * k, P["steelL"], 3)


def _hammer_glyph(s, cx, cy, k=1.0):
    s.capsule(cx - 18 * k, cy + 18 * k, cx + 10 * k, cy - 10 * k, 7 * k, P["wood"])
    s.rect(cx + 2 * k, cy - 28 * k, 30 * k, 18 * k, 4, fill=P["steel"], sw=4, rot=45)


def _drumstick(s, cx, cy, k=1.0):
    s.capsule(cx + 8 * k, cy - 8 * k, cx + 24 * k, cy - 24 * k, 7 * k, P["cream"])
    s.circle(cx + 22 * k, cy - 30 * k, 6 * k, fill=P["cream"], sw=3.5)
    s.circle(cx + 30 * k, cy - 22 * k, 6 * k, fill=P["cream"], sw=3.5)
    s.line(cx + 10 * k, cy - 10 * k, cx + 24 * k, cy - 24 * k, P["cream"], 7 * k)
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx - 20 * k), f(cy + 6 * k), f(cx - 26 * k), f(cy - 14 * k), f(cx - 4 * k), f(cy - 24 * k), f(cx + 10 * k), f(cy - 10 * k),
        f(cx + 22 * k), f(cy + 2 * k), f(cx + 8 * k), f(cy + 26 * k), f(cx - 6 * k), f(cy + 24 * k),
        f(cx - 16 * k), f(cy + 22 * k), f(cx - 18 * k), f(cy + 14 * k), f(cx - 20 * k), f(cy + 6 * k)), fill=P["wood"], sw=4)
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx - 14 * k), f(cy - 6 * k), f(cx - 12 * k), f(cy - 14 * k), f(cx - 4 * k), f(cy - 18 * k), f(cx + 2 * k), f(cy - 16 * k)),
           fill=None, stroke=P["woodL"], sw=4 * k)


def _crown(s, cx, cy, k=1.0):
    s.path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        f(cx - 24 * k), f(cy + 12 * k), f(cx - 26 * k), f(cy - 14 * k), f(cx - 12 * k), f(cy - 2 * k), f(cx), f(cy - 20 * k),
        f(cx + 12 * k), f(cy - 2 * k), f(cx + 26 * k), f(cy - 14 * k), f(cx + 24 * k), f(cy + 12 * k)), fill=P["gold"], sw=4)
    s.rect(cx - 25 * k, cy + 6 * k, 50 * k, 10 * k, 3, fill=P["goldS"], sw=3.5)
    s.circle(cx, cy + 11 * k, 3.5 * k, fill=P["ruby"], sw=2)
    for x, y in ((-26, -14), (0, -20), (26, -14)):
        s.circle(cx + x * k, cy + y * k, 3.5 * k, fill=P["goldL"], sw=2.5)


def _scroll(s, cx, cy, k=1.0):
    s.rect(cx - 22 * k, cy - 22 * k, 44 * k, 48 * k, 4, fill=P["paper"], sw=4)
    s.rect(cx - 28 * k, cy - 28 * k, 56 * k, 10 * k, 5 * k, fill=P["creamS"], sw=4)
    s.rect(cx - 28 * k, cy + 20 * k, 56 * k, 10 * k, 5 * k, fill=P["creamS"], sw=4)
    for y in (-8, 2, 12):
        s.line(cx - 14 * k, cy + y * k, cx + 14 * k, cy + y * k, P["brownL"], 3)


def action_face(kind):
    s, (cx, cy), r = round_button(150, P["cream"], P["orangeS"], light=P["white"])
    s.circle(cx, cy, r - 8, fill=None, stroke=P["orange"], sw=6)
    if kind == "weapon":
        _anvil(s, cx - 2, cy + 20, 1.0)
        _hammer_glyph(s, cx + 2, cy - 8, 1.0)
    elif kind == "food":
        _drumstick(s, cx - 2, cy + 4, 1.15)
    else:
        _scroll(s, cx, cy + 8, 0.9)
        _crown(s, cx, cy - 22, 0.8)
    return s


def btn_close():
    s, (cx, cy), r = round_button(90, P["red"], P["redS"])
    d = 14
    s.capsule(cx - d, cy - d, cx + d, cy + d, 9, GLYPH)
    s.capsule(cx - d, cy + d, cx + d, cy - d, 9, GLYPH)
    s.line(cx - d, cy - d, cx + d, cy + d, GLYPH, 9)
    return s


def _speaker(s, cx, cy):
    s.path("M%s,%s h12 l16,-14 v44 l-16,-14 h-12 z" % (f(cx - 26), f(cy - 8)), fill=GLYPH, sw=4)


def btn_sound(on):
    s, (cx, cy), r = round_button(110, P["blue"], P["blueS"])
    _speaker(s, cx - 4, cy)
    if on:
        for rr in (12, 22):
            s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx + 8), f(cy - rr * 0.8), f(rr), f(rr), f(cx + 8), f(cy + rr * 0.8)),
                   fill=None, stroke=OUT, sw=9)
            s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx + 8), f(cy - rr * 0.8), f(rr), f(rr), f(cx + 8), f(cy + rr * 0.8)),
                   fill=None, stroke=GLYPH, sw=4)
    else:
        for a, b in (((14, -12), (34, 8)), ((14, 8), (34, -12))):
            s.capsule(cx + a[0] - 4, cy + a[1] + 2, cx + b[0] - 4, cy + b[1] + 2, 6, P["red"])
    return s


def btn_home():
    s, (cx, cy), r = round_button(110, P["blue"], P["blueS"])
    s.path("M%s,%s l26,-24 l26,24 h-8 v22 h-12 v-14 h-12 v14 h-12 v-22 z" % (f(cx - 26), f(cy + 2)), fill=GLYPH, sw=4)
    return s


def btn_rate():
    s, (cx, cy), r = round_button(110, P["blue"], P["blueS"])
    s.poly(star(cx, cy + 2, 30, 13, 5), fill=P["gold"], sw=4)
    return s


def btn_info():
    s, (cx, cy), r = round_button(90, P["blue"], P["blueS"])
    s.circle(cx, cy - 16, 6.5, fill=GLYPH, sw=3.5)
    s.rect(cx - 6.5, cy - 5, 13, 28, 4, fill=GLYPH, sw=3.5)
    return s


def btn_language():
    s, (cx, cy), r = round_button(90, P["blue"], P["blueS"])
    R = 22
    s.circle(cx, cy, R, fill=P["blueL"], stroke=GLYPH, sw=4)
    s.ellipse(cx, cy, R * 0.45, R, fill=None, stroke=GLYPH, sw=3)
    s.line(cx - R, cy, cx + R, cy, GLYPH, 3)
    s.path("M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s" % (
        f(cx - R * 0.85), f(cy - R * 0.5), f(cx), f(cy - R * 0.35), f(cx + R * 0.85), f(cy - R * 0.5),
        f(cx - R * 0.85), f(cy + R * 0.5), f(cx), f(cy + R * 0.35), f(cx + R * 0.85), f(cy + R * 0.5)), fill=None, stroke=GLYPH, sw=3)
    s.circle(cx, cy, R + 2, fill=None, stroke=OUT, sw=2)
    return s


def btn_ads():
    s, (cx, cy), r = round_button(110, P["purple"], P["purpleS"])
    s.rect(cx - 28, cy - 18, 40, 36, 8, fill=GLYPH, sw=4)
    s.poly([(cx + 14, cy - 6), (cx + 30, cy - 16), (cx + 30, cy + 16), (cx + 14, cy + 6)], fill=GLYPH, sw=4)
    s.poly([(cx - 14, cy - 9), (cx + 2, cy), (cx - 14, cy + 9)], fill=P["purple"], stroke=None)
    return s


# 9-slice pieces ---------------------------------------------------------------

def panel_bg():
    """Cream board with a brown frame, 256 x 256, 9-slice borders 64."""
    s = Svg(256, 256)
    s.rect(6, 12, 244, 240, 40, fill=P["brownS"], sw=5)
    s.rect(6, 4, 244, 240, 40, fill=P["brown"], sw=5)
    s.rect(20, 18, 216, 212, 28, fill=P["cream"], stroke=P["brownS"], sw=4)
    s.path("M34,30 L222,30", fill=None, stroke=P["white"], sw=4, opacity=0.7)
    return s


def panel_title():
    """Title plaque for panel headings, 320 x 96, 9-slice borders 48."""
    s = Svg(320, 96)
    s.rect(6, 14, 308, 76, 30, fill=P["orangeS"], sw=5)
    s.rect(6, 6, 308, 76, 30, fill=P["orange"], sw=5)
    s.path("M34,20 L286,20", fill=None, stroke=P["orangeL"], sw=5)
    return s


def pill_button(face, shade, w=240, h=96):
    """Wide button background, 9-slice borders 44."""
    s = Svg(w, h)
    s.rect(5, 13, w - 10, h - 18, (h - 18) / 2, fill=shade, sw=5)
    s.rect(5, 5, w - 10, h - 18, (h - 18) / 2, fill=face, sw=5)
    s.path("M%s,20 L%s,20" % (f(h / 2), f(w - h / 2)), fill=None, stroke=mix(face, "#ffffff", 0.5), sw=6)
    return s


def hud_pill():
    """Counter background (coins, day), 240 x 72, 9-slice borders 36."""
    s = Svg(240, 72)
    s.rect(4, 4, 232, 64, 32, fill=P["brownS"], stroke=P["cream"], sw=4, opacity=0.85)
    s.rect(4, 4, 232, 64, 32, fill=None, stroke=OUT, sw=2)
    return s


def tip_bg():
    """Toast background for short tips, 200 x 80, 9-slice borders 36."""
    s = Svg(200, 80)
    s.rect(4, 4, 192, 72, 30, fill=OUT, stroke=P["cream"], sw=3, opacity=0.85)
    return s


def slot_bg():
    s = Svg(140, 140)
    s.rect(6, 10, 128, 124, 22, fill=P["creamS"], sw=4)
    s.rect(6, 6, 128, 124, 22, fill=P["paper"], sw=4)
    s.rect(16, 16, 108, 104, 16, fill=P["cream"], stroke=None)
    return s


def slot_select():
    s = Svg(150, 150)
    s.rect(5, 5, 140, 140, 26, fill=None, stroke=OUT, sw=12)
    s.rect(5, 5, 140, 140, 26, fill=None, stroke=P["gold"], sw=7)
    s.path("M20,14 L60,14", fill=None, stroke=P["goldL"], sw=3)
    return s


def equip_mark():
    s = Svg(56, 56)
    s.circle(28, 28, 24, fill=P["green"], sw=4)
    s.polyline([(16, 29), (25, 38), (41, 20)], stroke=OUT, sw=10)
    s.polyline([(16, 29), (25, 38), (41, 20)], stroke=GLYPH, sw=5)
    return s


def food_box():
    """Frame for the food in force, 128 x 128; the food icon sits in the middle 88 x 88."""
    s = Svg(128, 128)
    s.rect(6, 6, 116, 116, 24, fill=P["cream"], sw=5, opacity=0.9)
    s.rect(6, 6, 116, 116, 24, fill=None, stroke=P["orange"], sw=9)
    s.rect(6, 6, 116, 116, 24, fill=None, stroke=OUT, sw=3)
    s.rect(16, 16, 96, 96, 16, fill=None, stroke=OUT, sw=2.5, opacity=0.6)
    return s


# Mission icons, 100 x 100 (drawn in colour; the panel tints unfinished ones) ------------

def mission_icon(kind):
    s = Svg(100, 100)
    s.circle(50, 52, 44, fill=P["creamS"], sw=4)
    s.circle(50, 48, 44, fill=P["paper"], sw=4)
    if kind == "Weapon":
        s.capsule(26, 76, 72, 26, 7, P["woodL"])
        s.path("M66,20 L80,20 L80,34 L58,54 L50,46 Z", fill=P["steel"], sw=4)
        _pick_glyph(s, 52, 56, 0.8)
    elif kind == "Food":
        s.path("M46,36 C36,26 14,32 16,54 C18,72 30,82 40,80 C44,78 48,78 52,80 C62,82 74,72 76,54 C78,32 56,26 46,36 Z", fill=P["red"], sw=4)
        s.path("M46,36 C46,28 48,22 52,18", fill=None, stroke=P["woodS"], sw=4)
        s.path("M50,24 C56,16 68,16 72,20 C66,28 56,28 50,24 Z", fill=P["leaf"], sw=3)
        s.path("M26,50 C26,42 32,38 38,38", fill=None, stroke=P["redL"], sw=4)
        _drumstick(s, 64, 70, 0.55)
    elif kind == "Coin":
        for i, y in enumerate((72, 62, 52)):
            s.ellipse(44, y, 22, 9, fill=P["goldS"], sw=3.5)
            s.ellipse(44, y - 4, 22, 9, fill=P["gold"], sw=3.5)
        s.circle(66, 44, 18, fill=P["goldS"], sw=3.5)
        s.circle(66, 41, 18, fill=P["gold"], sw=3.5)
        s.poly([(66, 31), (73, 40), (66, 51), (59, 40)], fill=P["goldL"], stroke=P["goldS"], sw=2.5)
    else:  # Day
        s.rect(20, 26, 60, 52, 8, fill=P["white"], sw=4)
        s.rect(20, 26, 60, 16, 6, fill=P["red"], sw=4)
        for x in (34, 66):
            s.rect(x - 3, 18, 6, 14, 3, fill=P["steelS"], sw=3)
        s.circle(50, 60, 10, fill=P["gold"], sw=3)
        for i in range(8):
            a = math.radians(i * 45)
            s.line(50 + 13 * math.cos(a), 60 + 13 * math.sin(a), 50 + 17 * math.cos(a), 60 + 17 * math.sin(a), P["orangeS"], 3)
    return s


# Edge markers: point left; the right-edge copy is mirrored by the game ---------------

def tip_marker(kind):
    s = Svg(120, 96)
    s.path("M6,48 L34,22 C40,12 50,8 62,8 L84,8 C102,8 114,22 114,40 L114,56 C114,74 102,88 84,88 L62,88 C50,88 40,84 34,74 Z",
           fill=P["gold"], sw=5)
    s.path("M40,26 C46,18 54,16 64,16", fill=None, stroke=P["goldL"], sw=5)
    s.circle(74, 48, 30, fill=P["cream"], stroke=P["goldS"], sw=4)
    if kind == "weapon":
        _hammer_glyph(s, 70, 54, 0.75)
    elif kind == "food":
        _drumstick(s, 72, 50, 0.7)
    return s


# Title plaque (the title itself is a text label laid over it) --------------------------

def title_logo():
    """960 x 320; the label area is the slab's middle, about 560 x 150 around (480, 165)."""
    s = Svg(960, 320)
    # two big pickaxes behind the slab, their heads standing out at both ends
    for mirror in (False, True):
        t = "translate(826 124) rotate(-50) scale(0.75)"
        if mirror:
            t = "translate(960 0) scale(-1 1) " + t
        s.open(transform=t)
        s.capsule(-190, 0, 80, 0, 26, P["wood"], ow=6)
        s.line(-180, -5, 70, -5, P["woodL"], 5)
        s.path("M70,-16 C70,-60 40,-100 0,-122 C56,-114 100,-70 104,-16 L104,16 C100,70 56,114 0,122 C40,100 70,60 70,16 Z",
               fill=P["steel"], sw=7)
        s.path("M80,-30 C76,-60 56,-90 30,-106", fill=None, stroke=P["steelL"], sw=6)
        s.rect(60, -26, 52, 52, 10, fill=P["steelS"], sw=6)
        s.close()
    # the stone slab
    s.open(transform="translate(480 0) scale(0.8 1) translate(-480 0)")
    slab = "M90,96 L150,52 L330,40 L480,30 L640,42 L810,54 L870,100 L890,200 L840,262 L640,282 L480,290 L320,280 L120,262 L70,200 Z"
    s.path(slab, fill=P["stoneS"], sw=8, extra='transform="translate(0 12)"')
    s.path(slab, fill=P["stone"], sw=8)
    s.path("M120,100 L168,66 L330,56 L480,48 L634,58 L792,70 L840,106 L856,196 L814,244 L640,262 L480,270 L322,262 L140,246 L104,196 Z",
           fill=P["stoneL"], stroke=P["gold"], sw=6)
    s.path("M150,92 L190,72 L330,64", fill=None, stroke=P["white"], sw=6, opacity=0.6)
    # gems set into the slab corners
    for cx, cy, col, colL in ((120, 160, P["ruby"], P["rubyL"]), (840, 160, P["sapphire"], P["sapphireL"]),
                              (480, 40, P["emerald"], P["emeraldL"]), (480, 282, P["gold"], P["goldL"])):
        s.poly([(cx, cy - 18), (cx + 16, cy), (cx, cy + 18), (cx - 16, cy)], fill=col, sw=4)
        s.poly([(cx, cy - 9), (cx + 8, cy), (cx, cy + 9), (cx - 8, cy)], fill=colL, stroke=None)
    for cx, cy, r in ((200, 70, 12), (770, 250, 10), (860, 80, 14)):
        s.poly(star(cx, cy, r, r * 0.35, 4), fill=P["white"], sw=3)
    s.close()
    return s


def build(out):
    d = "Art/UI/"
    btn_play().save(out(d + "btn_play.svg"))
    btn_continue().save(out(d + "btn_continue.svg"))
    btn_pause().save(out(d + "btn_pause.svg"))
    btn_arrow("left").save(out(d + "btn_left.svg"))
    btn_arrow("right").save(out(d + "btn_right.svg"))
    btn_attack().save(out(d + "btn_attack.svg"))
    for k in ("weapon", "food", "mission"):
        action_face(k).save(out(d + "action_%s.svg" % k))
    btn_close().save(out(d + "btn_close.svg"))
    btn_sound(True).save(out(d + "btn_sound_on.svg"))
    btn_sound(False).save(out(d + "btn_sound_off.svg"))
    btn_home().save(out(d + "btn_home.svg"))
    btn_rate().save(out(d + "btn_rate.svg"))
    btn_info().save(out(d + "btn_info.svg"))
    btn_language().save(out(d + "btn_language.svg"))
    btn_ads().save(out(d + "btn_ads.svg"))
    panel_bg().save(out(d + "panel_bg.svg"), border=(64, 64, 64, 64))
    panel_title().save(out(d + "panel_title.svg"), border=(48, 44, 48, 44))
    pill_button(P["green"], P["greenS"]).save(out(d + "buy_green.svg"), border=(44, 44, 44, 44))
    pill_button(P["red"], P["redS"]).save(out(d + "buy_red.svg"), border=(44, 44, 44, 44))
    pill_button(P["blue"], P["blueS"]).save(out(d + "btn_blue.svg"), border=(44, 44, 44, 44))
    pill_button(P["orange"], P["orangeS"]).save(out(d + "btn_orange.svg"), border=(44, 44, 44, 44))
    hud_pill().save(out(d + "hud_pill.svg"), border=(36, 34, 36, 34))
    tip_bg().save(out(d + "tip_bg.svg"), border=(36, 36, 36, 36))
    slot_bg().save(out(d + "slot_bg.svg"), border=(32, 32, 32, 32))
    slot_select().save(out(d + "slot_select.svg"), border=(36, 36, 36, 36))
    equip_mark().save(out(d + "equip_mark.svg"))
    food_box().save(out(d + "food_box.svg"), border=(32, 32, 32, 32))
    for k in ("Weapon", "Food", "Coin", "Day"):
        mission_icon(k).save(out(d + "mission_%s.svg" % k.lower()))
    tip_marker("weapon").save(out(d + "tip_weapon.svg"))
    tip_marker("food").save(out(d + "tip_food.svg"))
    tip_marker(None).save(out(d + "tip_arrow.svg"))
    title_logo().save(out(d + "title_logo.svg"))
