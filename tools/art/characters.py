"""The knight (idle, walk, attack frames) and the three NPCs (normal and hurt)."""
import math

from svgkit import P, OUT, Svg, rot, f

# ---------------------------------------------------------------------------
# Knight: 120 x 160, faces right, feet on the bottom edge, pivot bottom centre.
# The weapon is a separate sprite held behind the body; the fist is drawn over its grip.
KW, KH = 120, 160
HIP = (60, 122)
LEG_LEN = 26
SHOULDER_F = (71, 91)
SHOULDER_B = (51, 91)
ARM_LEN = 25

# name: legs (front, back: degrees, + = foot forward), arms (front, back: degrees from
# straight down, + = forward), lean (degrees, + = forward), breath (px down, upper body
# only), weapon (degrees counter-clockwise in the game's y-up frame; 0 = pointing ahead).
KNIGHT_FRAMES = [
    ("knight_idle_0", dict(legs=(4, -4), arms=(38, -10), lean=0, breath=0, weapon=72)),
    ("knight_idle_1", dict(legs=(4, -4), arms=(36, -8), lean=1, breath=2, weapon=70)),
    ("knight_idle_2", dict(legs=(4, -4), arms=(35, -7), lean=1, breath=3, weapon=68)),                  # full breath
    ("knight_idle_3", dict(legs=(4, -4), arms=(38, -10), lean=0, breath=0, weapon=72, blink=True)),     # blink
    ("knight_walk_0", dict(legs=(26, -24), arms=(30, 22), lean=4, breath=0, weapon=64)),
    ("knight_walk_1", dict(legs=(2, -2), arms=(38, 0), lean=4, breath=-1, weapon=70)),
    ("knight_walk_2", dict(legs=(-24, 26), arms=(46, -22), lean=4, breath=0, weapon=76)),
    ("knight_walk_3", dict(legs=(-2, 2), arms=(38, 0), lean=4, breath=-1, weapon=70)),
    ("knight_attack_0", dict(legs=(10, -12), arms=(118, -18), lean=-4, breath=3, weapon=96)),                # gathering
    ("knight_attack_1", dict(legs=(8, -14), arms=(172, -30), lean=-10, breath=0, weapon=118, raised=True)),  # wind-up
    ("knight_attack_2", dict(legs=(16, -16), arms=(100, -40), lean=6, breath=0, weapon=35)),     # swing
    ("knight_attack_3", dict(legs=(22, -18), arms=(62, -46), lean=14, breath=2, weapon=-14)),    # landing
    ("knight_attack_4", dict(legs=(24, -20), arms=(56, -50), lean=16, breath=3, weapon=-22)),    # follow-through
    ("knight_attack_5", dict(legs=(12, -10), arms=(44, -20), lean=5, breath=1, weapon=30)),      # recover
    ("knight_attack_6", dict(legs=(6, -6), arms=(40, -13), lean=2, breath=1, weapon=56)),        # settle
]


def _leg(s, hx, hy, angle, dark):
    """One armoured leg hanging from (hx, hy), swung by angle (+ = foot forward)."""
    s.open(transform="rotate(%s %s %s)" % (f(-angle), f(hx), f(hy)))
    s.capsule(hx, hy, hx, hy + LEG_LEN - 6, 13, P["steelS"] if dark else P["steel"])
    boot = P["brownS"] if dark else P["brown"]
    s.path("M%s,%sh17a6,6 0 0 1 6,6v2a3,3 0 0 1 -3,3h-24a3,3 0 0 1 -3,-3v-4a5,5 0 0 1 5,-5z" % (f(hx - 9), f(hy + LEG_LEN - 8)),
           fill=boot)
    s.close()


def _arm(s, shoulder, angle, dark, fist=True):
    sx, sy = shoulder
    hx, hy = sx + ARM_LEN * math.sin(math.radians(angle)), sy + ARM_LEN * math.cos(math.radians(angle))
    s.capsule(sx, sy, hx, hy, 11, P["steelS"] if dark else P["steel"])
    if fist:
        s.circle(hx, hy, 7.5, fill=P["brownS"] if dark else P["brownL"])
        if not dark:
            s.circle(hx - 2, hy - 2.5, 2.2, fill=P["shine"], stroke=None, opacity=0.6)
    return hx, hy


def _knight_head(s, blink=False):
    cx, cy = 62, 50
    # plume
    s.path("M57,22 C50,2 30,0 18,12 C30,10 38,14 44,22 C34,20 28,24 24,32 C36,26 46,28 52,30 Z", fill=P["red"])
    s.path("M52,20 C46,10 36,8 28,11", fill=None, stroke=P["redS"], sw=2.5)
    # helmet shell
    s.circle(cx, cy, 31, fill=P["steel"])
    s.path("M36,38 A28,28 0 0 1 74,22", fill=None, stroke=P["steelL"], sw=5)
    # face opening
    s.path("M62,44 C62,36 72,33 82,33 C90,33 95,40 95,52 C95,66 87,76 74,76 C64,76 59,68 60,58 Z", fill=P["skin"])
    # visor brim over the opening
    s.path("M58,42 C64,30 82,27 96,36 L95,42 C84,36 70,37 62,46 Z", fill=P["steelS"])
    # cheek guard line and rivets
    s.path("M58,50 C56,62 60,72 68,78", fill=None, stroke=P["steelS"], sw=3)
    s.circle(45, 56, 2.6, fill=P["steelD"], stroke=None)
    s.circle(40, 44, 2.6, fill=P["steelD"], stroke=None)
    # eyes, cheek, mouth
    for ex in (73, 86):
        if blink:
            s.path("M%s,54 Q%s,57 %s,54" % (f(ex - 4), f(ex), f(ex + 4)), fill=None, stroke=OUT, sw=2.6)
        else:
            s.ellipse(ex, 53, 3.4, 4.8, fill=OUT, stroke=None)
            s.circle(ex + 1, 51, 1.3, fill=P["white"], stroke=None)
    s.ellipse(88, 63, 4.5, 2.8, fill=P["blush"], stroke=None, opacity=0.7)
    s.path("M76,64 Q81,69 86,64", fill=None, stroke=OUT, sw=2.6)


def _knight_torso(s):
    # breastplate
    s.rect(42, 80, 40, 46, 15, fill=P["steel"])
    s.path("M48,88 C50,84 56,83 60,84", fill=None, stroke=P["steelL"], sw=4)
    # tabard
    s.path("M51,90 L75,90 L77,121 L64,129 L50,121 Z", fill=P["red"])
    s.path("M55,94 L55,119", fill=None, stroke=P["redL"], sw=3)
    # emblem: a small gold gem
    s.poly([(63, 97), (69, 103), (63, 110), (57, 103)], fill=P["gold"], sw=2.5)
    # belt
    s.rect(42, 112, 40, 8, 3, fill=P["brown"], sw=3)
    s.rect(59, 111, 10, 10, 2, fill=P["gold"], sw=2.5)


def knight_frame(params):
    s = Svg(KW, KH)
    front_leg, back_leg = params["legs"]
    front_arm, back_arm = params["arms"]
    lean, breath = params["lean"], params["breath"]
    # keep the lower foot on the ground: a swung leg reaches less far down
    reach = min(abs(front_leg), abs(back_leg))
    drop = LEG_LEN * (1 - math.cos(math.radians(reach)))
    hx, hy = HIP[0], HIP[1] + drop
    upper = "translate(0 %s) rotate(%s %s %s)" % (f(drop + breath), f(lean), f(HIP[0]), f(HIP[1]))

    # soft ground shadow
    s.ellipse(60, 156, 30, 4, fill=OUT, stroke=None, opacity=0.18)
    s.open(transform=upper)
    _arm(s, SHOULDER_B, back_arm, dark=True)
    s.close()
    _leg(s, hx - 8, hy, back_leg, dark=True)
    _leg(s, hx + 6, hy, front_leg, dark=False)
    s.open(transform=upper)
    _knight_torso(s)
    if params.get("raised"):
        # arm lifted behind the helmet: the fist (and the weapon's grip) hide behind the head
        hand = _arm(s, SHOULDER_F, front_arm, dark=False)
        _knight_head(s, params.get("blink", False))
    else:
        _knight_head(s, params.get("blink", False))
        hand = _arm(s, SHOULDER_F, front_arm, dark=False)
    s.circle(SHOULDER_F[0] - 2, SHOULDER_F[1] - 1, 10, fill=P["steel"])   # pauldron
    s.path("M%s,%s a8,8 0 0 1 10,-4" % (f(SHOULDER_F[0] - 8), f(SHOULDER_F[1] - 2)), fill=None, stroke=P["steelL"], sw=3)
    s.close()

    # where the hand ends up in sprite pixels, after lean and drop
    px, py = rot(hand[0], hand[1], HIP[0], HIP[1], lean)
    py += drop + breath
    return s, (px, py)


# ---------------------------------------------------------------------------
# NPC helpers

def _eyes(s, xs, y, hurt, r=3.4, pose="open"):
    for x in xs:
        if pose == "blink" and not hurt:
            s.path("M%s,%s Q%s,%s %s,%s" % (f(x - r - 1), f(y), f(x), f(y + r), f(x + r + 1), f(y)), fill=None, stroke=OUT, sw=2.6)
        elif pose == "look" and not hurt:
            s.ellipse(x - 1.2, y + 0.5, r, r * 1.4, fill=OUT, stroke=None)
            s.circle(x - 0.5, y - 1.5, r * 0.38, fill=P["white"], stroke=None)
        elif hurt:
            s.polyline([(x - 4, y - 4), (x + 3, y), (x - 4, y + 4)] if x == xs[0] else [(x + 4, y - 4), (x - 3, y), (x + 4, y + 4)], sw=2.8)
        else:
            s.ellipse(x, y, r, r * 1.4, fill=OUT, stroke=None)
            s.circle(x + 1, y - 2, r * 0.38, fill=P["white"], stroke=None)


def _sweat(s, x, y):
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(x), f(y), f(x + 6), f(y + 8), f(x + 6), f(y + 14), f(x), f(y + 14),
        f(x - 6), f(y + 14), f(x - 6), f(y + 8), f(x), f(y)), fill=P["blueL"], sw=2.5)
    s.circle(x - 1.5, y + 10, 1.5, fill=P["white"], stroke=None)


def _pain_marks(s, x, y):
    for dx, dy, a in ((0, 0, -20), (10, 8, 10), (-2, 14, 40)):
        a = math.radians(a)
        s.line(x + dx, y + dy, x + dx + 9 * math.cos(a), y + dy + 9 * math.sin(a), OUT, 3)


def _shoes(s, x1, x2, y, color):
    for x in (x1, x2):
        s.path("M%s,%sh16a7,7 0 0 1 7,7v1h-27v-2a6,6 0 0 1 4,-6z" % (f(x - 6), f(y)), fill=color)


# Blacksmith: 140 x 180 --------------------------------------------------------

def blacksmith(hurt, pose="open"):
    s = Svg(140, 180)
    s.ellipse(70, 176, 42, 5, fill=OUT, stroke=None, opacity=0.18)
    if hurt:
        s.open(transform="rotate(-7 70 176)")
    pants = "#5c5470"
    # legs
    s.capsule(56, 146, 54, 166, 17, pants)
    s.capsule(84, 146, 86, 166, 17, pants)
    _shoes(s, 50, 82, 164, P["brownS"])
    # back arm
    s.capsule(38, 104, 30, 138, 15, P["tan"])
    s.circle(30, 140, 9, fill=P["tan"])
    # body: shirt
    s.ellipse(70, 120, 40, 36, fill="#7d8fb0")
    s.path("M40,104 C46,92 58,88 70,88", fill=None, stroke="#a3b3d0", sw=4)
    # apron with straps
    s.path("M48,104 L92,104 L98,160 C84,166 56,166 42,160 Z", fill=P["brown"])
    s.line(52, 104, 46, 90, P["brownS"], 5)
    s.line(88, 104, 94, 90, P["brownS"], 5)
    s.rect(58, 126, 24, 16, 4, fill=P["brownL"], sw=3)
    s.path("M62,128 L66,136 M72,128 L76,136", fill=None, stroke=P["steelS"], sw=2.5)   # tongs in the pocket
    s.path("M50,112 C52,130 52,146 48,156", fill=None, stroke=P["brownL"], sw=3)
    # head
    hx, hy = 72, 62
    s.circle(hx, hy, 29, fill=P["tan"])
    s.path("M47,52 C50,36 62,30 74,30 C88,30 98,38 100,52 Z", fill=P["red"])          # bandana
    s.path("M47,52 L36,46 L40,60 Z", fill=P["red"])
    s.path("M52,44 C60,38 72,36 84,38", fill=None, stroke=P["redL"], sw=3)
    # beard
    s.path("M50,66 C50,92 62,102 76,102 C92,102 102,90 101,66 C94,74 86,72 80,70 C74,72 62,74 50,66 Z", fill="#5a3a2a")
    s.path("M62,84 C68,90 80,92 90,84", fill=None, stroke="#7a553f", sw=3)
    # nose, brows, eyes
    s.ellipse(92, 64, 6, 5, fill=P["tanS"])
    s.path("M74,47 L84,45 M90,45 L98,47", fill=None, stroke="#3a2a22", sw=4)
    _eyes(s, (80, 93), 53, hurt, r=3, pose=pose)
    if hurt:
        s.ellipse(86, 82, 6, 7, fill="#6a2a2a", sw=3)
        _sweat(s, 50, 36)
    else:
        s.path("M78,78 Q86,84 94,78", fill=None, stroke="#2b1a14", sw=3)
    # front arm with the hammer resting on the shoulder
    s.capsule(100, 104, 112, 128, 15, P["tan"])
    s.path("M95,100 C102,96 108,100 108,106", fill=None, stroke="#7d8fb0", sw=9)   # rolled sleeve
    s.capsule(113, 132, 122, 70, 7, P["wood"])
    s.rect(104, 52, 34, 22, 4, fill=P["steel"], rot=-10)
    s.path("M108,58 L134,53", fill=None, stroke=P["steelL"], sw=3)
    s.circle(113, 130, 9, fill=P["tan"])
    if hurt:
        _pain_marks(s, 18, 40)
        s.close()
    return s


# Baker: 140 x 200 ---------------------------------------------------------------

def baker(hurt, pose="open"):
    s = Svg(140, 200)
    s.ellipse(70, 196, 40, 5, fill=OUT, stroke=None, opacity=0.18)
    if hurt:
        s.open(transform="rotate(-7 70 196)")
    pants = "#6f7d95"
    s.capsule(58, 170, 57, 186, 16, pants)
    s.capsule(82, 170, 83, 186, 16, pants)
    _shoes(s, 52, 79, 184, OUT)
    # back arm
    s.capsule(40, 128, 32, 156, 14, P["cream"])
    s.circle(32, 158, 8, fill=P["skin"])
    # coat
    s.ellipse(70, 146, 38, 34, fill=P["white"])
    s.path("M42,140 C44,124 54,116 66,114", fill=None, stroke=P["cloudS"], sw=4)
    s.path("M70,116 L70,178", fill=None, stroke=P["creamS"], sw=3)
    for y in (130, 146, 162):
        s.circle(78, y, 3, fill=P["creamS"], sw=2)
    # neckerchief
    s.path("M52,112 L90,112 L76,128 L70,122 L64,128 Z", fill=P["red"])
    # head
    hx, hy = 72, 90
    s.circle(hx, hy, 27, fill=P["skin"])
    s.ellipse(48, 92, 5, 7, fill=P["skinS"])                                            # ear
    # chef hat
    hat_y = 62
    if hurt:
        s.open(transform="rotate(12 72 64) translate(6 -6)")
    s.rect(48, hat_y - 8, 48, 18, 6, fill=P["white"])
    for cx, cy, r in ((54, 36, 14), (72, 28, 17), (90, 36, 14)):
        s.circle(cx, cy, r, fill=P["white"])
    s.rect(46, 38, 52, 16, 7, fill=P["white"], stroke=None)
    s.path("M46,40 C46,48 46,52 48,54 M98,40 C98,48 98,52 96,54", fill=None, stroke=OUT, sw=4)
    s.path("M60,44 L60,52 M72,42 L72,52 M84,44 L84,52", fill=None, stroke=P["cloudS"], sw=3)
    if hurt:
        s.close()
    # cheeks, nose, mustache, eyes
    s.ellipse(90, 100, 5, 3, fill=P["blush"], stroke=None, opacity=0.75)
    _eyes(s, (78, 91), 86, hurt, r=3, pose=pose)
    s.ellipse(93, 95, 5, 4.5, fill=P["skinS"])
    stache = "M70,104 C74,96 84,98 90,101 C96,98 104,96 108,102 C104,104 98,108 90,105 C84,108 74,110 70,104 Z"
    s.path(stache, fill="#7a4a2a", sw=3)
    if hurt:
        s.ellipse(88, 113, 5, 5, fill="#6a2a2a", sw=3)
        _sweat(s, 54, 74)
        # flour puff
        for cx, cy, r in ((112, 40, 8), (122, 48, 6), (116, 30, 5)):
            s.circle(cx, cy, r, fill=P["white"], sw=2.5, opacity=0.9)
    else:
        s.path("M82,112 Q88,116 94,112", fill=None, stroke=OUT, sw=2.6)
    # front arm holding a baguette
    s.capsule(98, 128, 110, 150, 14, P["cream"])
    s.path("M86,154 C94,150 118,110 124,102 C130,96 136,100 133,108 C126,122 106,152 96,160 C90,164 82,160 86,154 Z", fill=P["woodL"])
    s.path("M104,136 L110,140 M112,124 L118,128 M120,113 L126,117", fill=None, stroke=P["wood"], sw=3)
    s.circle(110, 152, 8, fill=P["skin"])
    if hurt:
        _pain_marks(s, 16, 70)
        s.close()
    return s


# King: 150 x 200 ----------------------------------------------------------------

def king(hurt, pose="open"):
    s = Svg(150, 200)
    s.ellipse(75, 196, 44, 5, fill=OUT, stroke=None, opacity=0.18)
    if hurt:
        s.open(transform="rotate(-7 75 196)")
    # shoes under the robe
    _shoes(s, 60, 86, 184, P["goldS"])
    # robe
    s.path("M50,104 C40,130 30,170 28,188 L122,188 C120,170 110,130 100,104 Z", fill=P["red"])
    s.path("M40,160 C38,170 36,180 36,186", fill=None, stroke=P["redL"], sw=4)
    # ermine front band
    s.path("M70,110 L82,110 L86,188 L66,188 Z", fill=P["white"])
    s.rect(28, 182, 94, 10, 5, fill=P["white"])
    for x, y in ((72, 130), (78, 150), (72, 170), (40, 187), (60, 187), (96, 187), (112, 187)):
        s.path("M%s,%s l2,5 l2,-5 z" % (f(x), f(y - 2)), fill=OUT, stroke=None)
    # back arm
    s.capsule(52, 116, 42, 148, 15, P["redS"])
    s.circle(42, 152, 8, fill=P["skin"])
    # ermine collar
    s.path("M40,108 C50,96 100,96 110,108 C104,118 46,118 40,108 Z", fill=P["white"])
    for x in (54, 72, 92):
        s.path("M%s,%s l2,5 l2,-5 z" % (f(x), f(106)), fill=OUT, stroke=None)
    # head
    hx, hy = 76, 74
    s.circle(hx, hy, 27, fill=P["skin"])
    s.ellipse(52, 76, 5, 7, fill=P["skinS"])
    # beard and mustache
    s.path("M54,80 C52,108 64,126 80,128 C98,126 106,106 103,80 C96,88 88,86 80,84 C72,86 62,88 54,80 Z", fill=P["white"])
    s.path("M66,100 C70,112 80,118 92,110", fill=None, stroke=P["cloudS"], sw=3)
    s.path("M70,88 C76,82 86,84 90,87 C96,84 104,84 108,90 C102,94 96,94 90,91 C84,95 74,96 70,88 Z", fill=P["white"], sw=3)
    _eyes(s, (80, 93), 70, hurt, r=3, pose=pose)
    s.path("M74,62 L86,60 M90,60 L98,62", fill=None, stroke=P["cloudS"], sw=4)
    s.path("M74,62 L86,60 M90,60 L98,62", fill=None, stroke=OUT, sw=1.2)
    s.ellipse(96, 80, 5.5, 5, fill=P["blush"])
    if hurt:
        s.ellipse(88, 100, 5, 6, fill="#6a2a2a", sw=3)
        _sweat(s, 56, 54)
    # crown (jumps off the head when hurt)
    if hurt:
        s.open(transform="rotate(-14 76 40) translate(-4 -10)")
    s.path("M50,52 L48,22 L62,36 L76,16 L90,36 L104,22 L102,52 Z", fill=P["gold"])
    s.rect(48, 44, 56, 12, 3, fill=P["goldS"])
    s.circle(76, 50, 4, fill=P["ruby"], sw=2.5)
    s.circle(60, 50, 3, fill=P["sapphire"], sw=2.5)
    s.circle(92, 50, 3, fill=P["emerald"], sw=2.5)
    for x, y in ((48, 22), (76, 16), (104, 22)):
        s.circle(x, y, 4, fill=P["goldL"], sw=2.5)
    s.path("M56,40 L58,30", fill=None, stroke=P["goldL"], sw=3)
    if hurt:
        s.close()
    # gold chain with medallion
    s.path("M58,112 C66,124 88,124 96,112", fill=None, stroke=P["goldS"], sw=4)
    s.circle(77, 125, 7, fill=P["gold"], sw=3)
    # front arm with sceptre
    s.capsule(100, 114, 112, 140, 15, P["red"])
    s.capsule(118, 168, 124, 70, 6, P["gold"])
    s.circle(124.5, 62, 10, fill=P["sapphire"])
    s.circle(121, 58, 3, fill=P["sapphireL"], stroke=None)
    s.poly([(118, 74), (131, 74), (128, 80), (121, 80)], fill=P["goldS"], sw=3)
    s.circle(116, 144, 8.5, fill=P["skin"])
    if hurt:
        _pain_marks(s, 22, 40)
        s.close()
    return s


def build(out):
    """Writes the character sprites; returns the knight's hand anchors for the docs."""
    anchors = []
    for name, params in KNIGHT_FRAMES:
        s, (hx, hy) = knight_frame(params)
        s.save(out("Art/Knight/%s.svg" % name), pivot=(0.5, 0))
        # units from the pivot (bottom centre), y up, 100 px per unit
        anchors.append((name, round((hx - KW / 2) / 100, 3), round((KH - hy) / 100, 3), params["weapon"]))
    for name, fn in (("npc_blacksmith", blacksmith), ("npc_baker", baker), ("npc_king", king)):
        fn(False).save(out("Art/NPC/%s.svg" % name), pivot=(0.5, 0))
        fn(True).save(out("Art/NPC/%s_hurt.svg" % name), pivot=(0.5, 0))
        # idle frames besides the normal one: eyes shut, and a glance towards the viewer
        for pose in ("blink", "look"):
            fn(False, pose).save(out("Art/NPC/%s_%s.svg" % (name, pose)), pivot=(0.5, 0))
    return anchors
