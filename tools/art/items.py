"""Weapons (in hand and in the shop), foods and ore pieces."""
import math

from svgkit import P, OUT, Svg, f, star, blob

# ---------------------------------------------------------------------------
# Weapons: 128 x 64, lying flat, grip on the left at (20, 32), head on the right.
# The lower side (larger y) leads a swing, so picks and axes put their main point there.
WEAPON_W, WEAPON_H = 128, 64
GRIP = (20, 32)
# Drawn on 128 x 64 but saved 1.40625 times as large (180 x 90 px): the shop shows a weapon at its
# native size (times 0.55), and the knight's Weapon object is scaled by 0.7111 to hold it at
# 1.28 x 0.64 units.
WEAPON_SCALE = 180 / WEAPON_W

# id, imageName, English name, Chinese name
WEAPONS = [
    (1, "wooden_sword", "Wooden Sword", "木剑"),
    (2, "stone_axe", "Stone Axe", "石斧"),
    (3, "iron_pick", "Iron Pick", "铁镐"),
    (4, "steel_pick", "Steel Pick", "精钢镐"),
    (5, "silver_hammer", "Silver Hammer", "白银锤"),
    (6, "golden_pick", "Golden Pick", "黄金镐"),
    (7, "crystal_drill", "Crystal Drill-Pick", "水晶钻镐"),
    (8, "dragon_pick", "Dragon Pick", "龙牙镐"),
]


def _haft(s, x1, x2, color=None, shade=None, width=12):
    s.capsule(x1, 32, x2, 32, width, color or P["wood"])
    s.line(x1 + 4, 30, x2 - 6, 30, shade or P["woodL"], 2.5)


def _wrap(s, x1, x2, color, step=6):
    s.rect(x1, 26, x2 - x1, 12, 4, fill=color, sw=3)
    for x in range(int(x1) + step, int(x2), step):
        s.line(x, 27, x - 3, 37, OUT, 2)


def wooden_sword():
    s = Svg(WEAPON_W, WEAPON_H)
    s.path("M34,21 L110,21 C122,21 126,32 126,32 C126,32 122,43 110,43 L34,43 Z", fill=P["woodL"])
    s.path("M38,32 L114,32", fill=None, stroke=P["wood"], sw=2.5)
    s.path("M44,28 L70,28 M80,36 L104,36", fill=None, stroke=P["shine"], sw=2, opacity=0.7)
    s.rect(26, 10, 10, 44, 4, fill=P["wood"])
    _wrap(s, 8, 27, P["brown"])
    s.circle(7, 32, 6, fill=P["woodS"])
    return s


def stone_axe():
    s = Svg(WEAPON_W, WEAPON_H)
    _haft(s, 4, 116)
    head = "M84,18 C92,12 104,12 110,16 L114,26 C124,34 126,48 120,60 C108,62 94,56 86,46 L86,38 Z"
    s.path(head, fill=P["stone"])
    s.path("M110,26 C118,34 120,44 118,54", fill=None, stroke=P["stoneL"], sw=3)
    s.path("M92,22 L98,30 M96,44 L104,50", fill=None, stroke=P["stoneS"], sw=2.5)
    # rope binding
    s.path("M90,24 L100,40 M100,24 L90,40 M95,22 L95,42", fill=None, stroke=P["paper"], sw=3.5)
    s.path("M90,24 L100,40 M100,24 L90,40", fill=None, stroke=P["woodS"], sw=1.2)
    s.circle(6, 32, 5.5, fill=P["woodS"])
    return s


def _pick_head(s, cx, metal, light, shade, up=26, down=30, width=14, curve=16):
    """A curved two-pointed pick head across the haft end at x = cx."""
    top = (cx + curve * 0.6, 32 - up)
    bot = (cx + curve, 32 + down)
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
         "C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z") % (
        f(cx - width / 2), f(32), f(cx - width / 2), f(32 - up * 0.55), f(top[0] - 6), f(top[1] + 4), f(top[0]), f(top[1]),
        f(top[0] - 2), f(top[1] + 12), f(cx + width / 2), f(32 - up * 0.4), f(cx + width / 2 + 2), f(32),
        f(cx + width / 2 + 2), f(32 + down * 0.4), f(bot[0] - 2), f(bot[1] - 14), f(bot[0]), f(bot[1]),
        f(bot[0] - 8), f(bot[1] - 4), f(cx - width / 2), f(32 + down * 0.55), f(cx - width / 2), f(32))
    s.path(d, fill=metal)
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx - 1), f(30), f(cx - 1), f(32 - up * 0.5), f(top[0] - 6), f(top[1] + 8), f(top[0] - 1), f(top[1] + 3)),
           fill=None, stroke=light, sw=3)
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx + 3), f(40), f(cx + 4), f(32 + down * 0.5), f(bot[0] - 6), f(bot[1] - 12), f(bot[0] - 1), f(bot[1] - 4)),
           fill=None, stroke=shade, sw=3)


def iron_pick():
    """A plain miner's pick: one heavy dull point, a blunt back, twine on a bare haft."""
    s = Svg(WEAPON_W, WEAPON_H)
    _haft(s, 4, 104)
    # blunt poll on top, one long point curving down and forward
    head = "M90,10 L108,10 C112,10 112,14 110,18 L108,28 C114,38 116,50 112,62 C104,54 96,46 90,38 Z"
    s.path(head, fill=P["iron"])
    s.path("M106,34 C110,42 111,50 110,56", fill=None, stroke=P["ironL"], sw=3)
    s.path("M93,14 L106,14", fill=None, stroke=P["ironL"], sw=2.5)
    s.path("M94,40 C98,44 102,48 106,54", fill=None, stroke=P["ironS"], sw=3)
    s.rect(91, 25, 14, 14, 3, fill=P["ironS"], sw=3)
    s.circle(98, 32, 2.5, fill=P["steelD"], stroke=None)
    _wrap(s, 8, 26, P["paper"], step=5)
    s.circle(6, 32, 5.5, fill=P["woodS"])
    return s


def steel_pick():
    """The smith's pick: a long polished double point, brass collar and bands, leather grip."""
    s = Svg(WEAPON_W, WEAPON_H)
    _haft(s, 4, 104, color=P["woodS"], shade=P["wood"])
    for x in (42, 72):
        s.rect(x, 25, 7, 14, 2, fill=P["gold"], sw=2.5)
    _wrap(s, 8, 34, P["blueS"])
    _pick_head(s, 100, P["steelL"], P["white"], P["steel"], up=30, down=31, width=17, curve=20)
    s.rect(92, 24, 16, 16, 3, fill=P["goldS"], sw=3)
    s.circle(100, 32, 3.5, fill=P["goldL"], sw=2)
    s.poly(star(116, 12, 6, 1.6, 4), fill=P["white"], stroke=None)
    s.circle(6, 32, 6.5, fill=P["gold"])
    return s


def silver_hammer():
    s = Svg(WEAPON_W, WEAPON_H)
    _haft(s, 4, 100, color=P["woodS"], shade=P["wood"])
    _wrap(s, 8, 34, P["purpleS"])
    s.rect(86, 8, 34, 48, 6, fill=P["silver"])
    s.rect(82, 4, 8, 56, 3, fill=P["silverS"])
    s.rect(116, 4, 8, 56, 3, fill=P["silverS"])
    s.path("M92,14 L92,50", fill=None, stroke=P["white"], sw=3)
    s.rect(96, 24, 14, 16, 3, fill=P["gold"], sw=3)
    s.circle(6, 32, 6, fill=P["silverS"])
    return s


def golden_pick():
    s = Svg(WEAPON_W, WEAPON_H)
    _haft(s, 4, 104, color=P["brown"], shade=P["brownL"])
    _wrap(s, 8, 36, P["red"])
    s.rect(36, 25, 6, 14, 2, fill=P["gold"], sw=2.5)
    _pick_head(s, 100, P["gold"], P["goldL"], P["goldS"], up=28, down=31, width=16, curve=18)
    s.circle(100, 32, 7, fill=P["ruby"], sw=3)
    s.circle(98, 30, 2, fill=P["rubyL"], stroke=None)
    s.circle(6, 32, 6, fill=P["gold"])
    return s


def crystal_drill():
    s = Svg(WEAPON_W, WEAPON_H)
    _haft(s, 4, 100, color=P["purpleS"], shade=P["purple"])
    _wrap(s, 8, 34, P["steelD"])
    # crystal spike on top
    s.poly([(92, 28), (98, 2), (110, 12), (106, 28)], fill=P["cyan"])
    s.poly([(98, 2), (101, 28), (106, 28), (110, 12)], fill=P["cyanL"], sw=2)
    # drill cone on the leading side
    s.path("M90,34 L110,34 L102,62 Z", fill=P["steel"])
    for y in (40, 47, 54):
        w = (62 - y) * 10 / 28
        s.line(102 - w, y - 2, 102 + w, y + 2, P["steelS"], 2.5)
    s.rect(88, 24, 26, 14, 4, fill=P["purple"], sw=3)
    s.poly([(98, 27), (104, 27), (106, 31), (101, 35), (96, 31)], fill=P["cyanL"], sw=2)
    s.circle(6, 32, 6, fill=P["cyan"])
    return s


def dragon_pick():
    s = Svg(WEAPON_W, WEAPON_H)
    _haft(s, 4, 100, color=P["dragonS"], shade=P["dragon"])
    for x in range(40, 90, 10):
        s.path("M%s,27 q4,5 0,10" % f(x), fill=None, stroke=P["dragon"], sw=2.5)
    _wrap(s, 8, 34, P["gold"])
    # horn-shaped blade sweeping down and forward, a smaller horn on top
    s.path("M92,36 C98,42 104,50 108,62 C116,54 122,40 116,26 C108,30 100,32 92,30 Z", fill=P["dragon"])
    s.path("M104,44 C108,48 110,52 110,56", fill=None, stroke=P["dragonL"], sw=3)
    s.path("M92,28 C98,20 104,10 112,4 C114,14 112,22 106,30 Z", fill=P["dragonL"])
    s.path("M100,22 C104,16 108,12 110,10", fill=None, stroke=P["fireL"], sw=2.5)
    # the head's socket with a burning gem
    s.rect(88, 22, 20, 20, 6, fill=P["goldS"], sw=3.5)
    s.circle(98, 32, 6, fill=P["fire"], sw=3)
    s.circle(97, 31, 2.5, fill=P["fireL"], stroke=None)
    # small flames trailing the tip
    s.path("M118,24 C124,20 124,14 121,10 C126,12 128,20 124,26 Z", fill=P["fire"], sw=2)
    s.circle(6, 32, 6, fill=P["dragon"])
    return s


WEAPON_DRAW = dict(wooden_sword=wooden_sword, stone_axe=stone_axe, iron_pick=iron_pick, steel_pick=steel_pick,
                   silver_hammer=silver_hammer, golden_pick=golden_pick, crystal_drill=crystal_drill, dragon_pick=dragon_pick)

# ---------------------------------------------------------------------------
# Foods: 128 x 128 icons, centred.
FOODS = [
    (101, "bread", "Bread", "面包"),
    (102, "apple", "Apple", "苹果"),
    (103, "cheese", "Cheese", "奶酪"),
    (104, "roast_meat", "Roast Meat", "烤肉"),
    (105, "cake", "Strawberry Cake", "草莓蛋糕"),
    (106, "golden_elixir", "Golden Elixir", "黄金药剂"),
]


def _shadow(s, cx=64, cy=112, rx=40):
    s.ellipse(cx, cy, rx, 6, fill=OUT, stroke=None, opacity=0.18)


def bread():
    s = Svg(128, 128)
    _shadow(s)
    s.path("M14,92 C8,62 32,38 64,38 C96,38 120,62 114,92 C110,104 18,104 14,92 Z", fill=P["woodL"], sw=5)
    s.path("M18,90 C24,98 104,98 110,90 C112,96 108,102 64,102 C20,102 16,96 18,90 Z", fill=P["wood"], stroke=None)
    for x in (40, 62, 84):
        s.path("M%s,58 C%s,66 %s,74 %s,80" % (f(x + 6), f(x + 2), f(x - 2), f(x - 6)), fill=None, stroke=P["woodS"], sw=4.5)
        s.path("M%s,60 C%s,66 %s,72 %s,76" % (f(x + 9), f(x + 6), f(x + 3), f(x + 1)), fill=None, stroke=P["paper"], sw=2.5)
    s.path("M30,56 C38,48 50,44 60,44", fill=None, stroke=P["shine"], sw=5, opacity=0.7)
    return s


def apple():
    s = Svg(128, 128)
    _shadow(s)
    s.path("M64,40 C48,26 16,32 18,66 C20,94 40,112 56,108 C60,106 68,106 72,108 C88,112 108,94 110,66 C112,32 80,26 64,40 Z", fill=P["red"], sw=5)
    s.path("M30,60 C30,48 40,42 48,42", fill=None, stroke=P["redL"], sw=6)
    s.circle(36, 74, 4, fill=P["shine"], stroke=None, opacity=0.8)
    s.path("M64,42 C64,30 66,22 72,14", fill=None, stroke=P["woodS"], sw=6)
    s.path("M68,26 C78,14 96,14 102,20 C94,32 78,34 68,26 Z", fill=P["leaf"], sw=4)
    s.path("M72,26 C80,22 88,20 96,20", fill=None, stroke=P["leafS"], sw=2.5)
    return s


def cheese():
    s = Svg(128, 128)
    _shadow(s)
    # wedge: top face, front face, side face
    s.path("M14,60 L96,30 L116,52 L116,98 L14,104 Z", fill=P["gold"], sw=5)
    s.path("M14,60 L96,30 L116,52 L34,68 Z", fill=P["goldL"], sw=4)
    s.path("M34,68 L116,52 L116,98 L34,104 Z", fill=P["gold"], sw=4)
    s.path("M14,60 L34,68 L34,104 L14,104 Z", fill=P["goldS"], sw=4)
    for cx, cy, r in ((56, 80, 7), (86, 72, 5), (96, 88, 6), (70, 94, 4), (62, 52, 4), (84, 46, 3)):
        s.circle(cx, cy, r, fill=P["goldS"], sw=3)
    return s


def roast_meat():
    s = Svg(128, 128)
    _shadow(s)
    # bone
    s.capsule(78, 50, 108, 20, 12, P["cream"])
    for cx, cy in ((104, 12), (116, 24)):
        s.circle(cx, cy, 9, fill=P["cream"])
    s.line(80, 48, 106, 22, P["cream"], 12)
    # meat
    s.path("M24,60 C20,40 40,26 60,34 C76,40 90,56 86,74 C82,96 56,108 38,100 C22,94 26,76 24,60 Z", fill=P["wood"], sw=5)
    s.path("M36,48 C44,40 56,40 64,44", fill=None, stroke=P["woodL"], sw=6)
    s.path("M40,66 C46,72 52,74 60,72 M36,82 C44,88 54,88 64,84", fill=None, stroke=P["woodS"], sw=3.5)
    s.circle(68, 58, 3, fill=P["shine"], stroke=None, opacity=0.7)
    return s


def cake():
    s = Svg(128, 128)
    _shadow(s, rx=46)
    # slice, side view: sponge layers and cream
    s.path("M14,70 L90,44 L116,62 L116,98 L14,104 Z", fill=P["paper"], sw=5)
    s.path("M14,70 L90,44 L116,62 L40,82 Z", fill=P["white"], sw=4)
    s.path("M40,82 L116,62 L116,98 L40,104 Z", fill=P["paper"], sw=4)
    s.path("M14,70 L40,82 L40,104 L14,104 Z", fill=P["creamS"], sw=4)
    s.path("M40,92 L116,80", fill=None, stroke=P["redL"], sw=6)
    s.path("M14,86 L40,92", fill=None, stroke=P["redL"], sw=6)
    # cream blobs and a strawberry
    for cx in (48, 68, 88):
        cy = 74 - (cx - 46) * 0.34
        s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(cx - 8), f(cy), f(cx - 8), f(cy - 6), f(cx - 2), f(cy - 7), f(cx + 1), f(cy - 13),
            f(cx + 3), f(cy - 7), f(cx + 8), f(cy - 6), f(cx + 8), f(cy)), fill=P["white"], sw=3)
    s.path("M64,30 C54,30 50,44 62,56 C74,46 76,32 64,30 Z", fill=P["red"], sw=4)
    s.path("M56,30 L64,24 L72,30 L64,34 Z", fill=P["leaf"], sw=3)
    for x, y in ((60, 40), (66, 44), (64, 36)):
        s.circle(x, y, 1.2, fill=P["goldL"], stroke=None)
    return s


def golden_elixir():
    s = Svg(128, 128)
    _shadow(s, rx=34)
    glow = s.radial("glow", 64, 76, 56, [(0, P["goldL"], 0.8), (1, P["goldL"], 0)])
    s.circle(64, 76, 56, fill=glow, stroke=None)
    s.path("M54,20 L74,20 L74,44 C94,52 102,66 100,82 C98,102 82,112 64,112 C46,112 30,102 28,82 C26,66 34,52 54,44 Z", fill=P["cyanL"], sw=5)
    s.path("M33,78 C40,72 52,80 64,76 C78,72 88,78 95,76 C98,94 86,108 64,108 C42,108 30,96 33,78 Z", fill=P["gold"], stroke=None)
    s.path("M33,78 C40,72 52,80 64,76 C78,72 88,78 95,76", fill=None, stroke=P["goldS"], sw=3)
    s.path("M40,68 C42,60 48,54 56,52", fill=None, stroke=P["white"], sw=5, opacity=0.8)
    s.rect(50, 12, 28, 12, 4, fill=P["wood"])
    s.rect(48, 40, 32, 8, 3, fill=P["goldS"], sw=3)
    for cx, cy, r in ((52, 92, 4), (70, 88, 3), (76, 98, 2.5)):
        s.circle(cx, cy, r, fill=P["goldL"], stroke=None)
    for cx, cy, r in ((104, 36, 9), (22, 50, 6)):
        s.poly(star(cx, cy, r, r * 0.35, 4), fill=P["white"], sw=2)
    return s


FOOD_DRAW = dict(bread=bread, apple=apple, cheese=cheese, roast_meat=roast_meat, cake=cake, golden_elixir=golden_elixir)

# ---------------------------------------------------------------------------
# Ore: 44 x 44 pieces, centred. id, file, coins suggested, English, Chinese
ORES = [
    (1, "ore_copper", 1, "Copper", "铜矿"),
    (2, "ore_iron", 2, "Iron", "铁矿"),
    (3, "ore_silver", 4, "Silver", "银矿"),
    (4, "ore_gold", 8, "Gold", "金矿"),
    (5, "ore_emerald", 15, "Emerald", "翡翠"),
    (6, "ore_ruby", 25, "Ruby", "红宝石"),
    (7, "ore_sapphire", 40, "Sapphire", "蓝宝石"),
    (8, "ore_diamond", 80, "Diamond", "钻石"),
]


def _nugget(key, seed, spots):
    s = Svg(44, 44)
    s.path(blob(22, 23, 17, 14, 9, 0.18, seed), fill=P[key], sw=3)
    s.path(blob(19, 19, 8, 5, 7, 0.2, seed + 1), fill=P[key + "L"], stroke=None)
    for x, y, r in spots:
        s.circle(x, y, r, fill=P[key + "S"], stroke=None)
    return s


def ore_copper():
    return _nugget("copper", 3, [(28, 28, 3), (16, 30, 2)])


def ore_iron():
    s = Svg(44, 44)
    s.path(blob(22, 23, 18, 14, 8, 0.2, 11), fill=P["iron"], sw=3)
    s.poly([(12, 20), (20, 12), (26, 18), (18, 26)], fill=P["ironL"], stroke=None)
    s.poly([(26, 22), (32, 18), (35, 26), (28, 30)], fill=P["ironL"], stroke=None, opacity=0.7)
    for x, y, r in ((16, 31, 3), (30, 33, 2.2), (33, 15, 1.8)):
        s.circle(x, y, r, fill=P["copperS"], stroke=None)
    return s


def ore_silver():
    s = _nugget("silver", 7, [(27, 29, 3)])
    s.poly(star(31, 13, 7, 2, 4), fill=P["white"], sw=1.5)
    return s


def ore_gold():
    s = _nugget("gold", 21, [(28, 28, 3), (15, 29, 2)])
    s.poly(star(32, 12, 7, 2, 4), fill=P["white"], sw=1.5)
    return s


def ore_emerald():
    s = Svg(44, 44)
    outer = [(14, 5), (30, 5), (39, 14), (39, 30), (30, 39), (14, 39), (5, 30), (5, 14)]
    inner = [(17, 12), (27, 12), (32, 17), (32, 27), (27, 32), (17, 32), (12, 27), (12, 17)]
    s.poly(outer, fill=P["emerald"], sw=3)
    s.poly(inner, fill=P["emeraldL"], sw=2)
    s.poly([(17, 12), (27, 12), (24, 20), (17, 22)], fill=P["white"], stroke=None, opacity=0.6)
    for a, b in zip(outer, inner):
        s.line(a[0], a[1], b[0], b[1], P["emeraldS"], 1.5)
    return s


def ore_ruby():
    s = Svg(44, 44)
    s.poly([(22, 4), (40, 18), (33, 39), (11, 39), (4, 18)], fill=P["ruby"], sw=3)
    s.poly([(22, 12), (31, 19), (27, 30), (17, 30), (13, 19)], fill=P["rubyL"], sw=2)
    s.poly([(22, 12), (31, 19), (22, 20), (13, 19)], fill=P["white"], stroke=None, opacity=0.55)
    for a, b in (((22, 4), (22, 12)), ((40, 18), (31, 19)), ((33, 39), (27, 30)), ((11, 39), (17, 30)), ((4, 18), (13, 19))):
        s.line(a[0], a[1], b[0], b[1], P["rubyS"], 1.5)
    return s


def ore_sapphire():
    s = Svg(44, 44)
    s.ellipse(22, 22, 15, 18, fill=P["sapphire"], sw=3)
    s.ellipse(22, 22, 8, 10, fill=P["sapphireL"], sw=2)
    for a in range(0, 360, 60):
        r = math.radians(a)
        s.line(22 + 8 * math.cos(r), 22 + 10 * math.sin(r), 22 + 15 * math.cos(r), 22 + 18 * math.sin(r), P["sapphireS"], 1.5)
    s.ellipse(19, 17, 3, 4, fill=P["white"], stroke=None, opacity=0.7)
    return s


def ore_diamond():
    s = Svg(44, 44)
    s.poly([(12, 8), (32, 8), (41, 18), (22, 40), (3, 18)], fill=P["diamond"], sw=3)
    s.path("M3,18 L41,18 M12,8 L17,18 L22,8 L27,18 L32,8 M17,18 L22,40 L27,18", fill=None, stroke=P["diamondS"], sw=1.8)
    s.poly([(12, 8), (22, 8), (17, 18), (5, 18)], fill=P["white"], stroke=None, opacity=0.8)
    s.poly(star(36, 6, 6, 1.8, 4), fill=P["white"], sw=1.5)
    return s


ORE_DRAW = dict(ore_copper=ore_copper, ore_iron=ore_iron, ore_silver=ore_silver, ore_gold=ore_gold,
                ore_emerald=ore_emerald, ore_ruby=ore_ruby, ore_sapphire=ore_sapphire, ore_diamond=ore_diamond)


def _enlarged(drawing):
    """The drawing on a canvas WEAPON_SCALE times as large."""
    big = Svg(WEAPON_W * WEAPON_SCALE, WEAPON_H * WEAPON_SCALE)
    big.defs = drawing.defs
    big.items = ['<g transform="scale(%g)">' % WEAPON_SCALE] + drawing.items + ["</g>"]
    return big


def build(out):
    for _, name, _, _ in WEAPONS:
        # pivot on the grip, so the sprite turns in the knight's hand
        _enlarged(WEAPON_DRAW[name]()).save(out("Weapon/%s.svg" % name), pivot=(GRIP[0] / WEAPON_W, 1 - GRIP[1] / WEAPON_H))
    for _, name, _, _ in FOODS:
        FOOD_DRAW[name]().save(out("Food/%s.svg" % name))
    for _, name, _, _, _ in ORES:
        ORE_DRAW[name]().save(out("Art/Ore/%s.svg" % name))
