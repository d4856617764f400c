#!/usr/bin/env python3
"""A mock-up of the play screen (1334 x 750 at 100 px per unit) built from the sprites, to
judge them together. Usage: python3 tools/art/preview_scene.py OUT.png [RES_DIR] [--night]"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
args = [a for a in sys.argv[1:] if not a.startswith("--")]
night = "--night" in sys.argv
out = args[0]
res = args[1] if len(args) > 1 else os.path.join(HERE, "..", "..", "resources")
od = os.path.dirname(os.path.abspath(out))
cache = {}


def png(rel):
    if rel not in cache:
        p = os.path.join(od, "ps_" + rel.replace("/", "_")[:-4] + ".png")
        subprocess.run(["rsvg-convert", os.path.join(res, rel), "-o", p], check=True)
        cache[rel] = p
    return cache[rel]


W, H = 1334, 750
GROUND_Y = 610          # screen y of the walking surface
items = []


def put(rel, x, y, w, h, transform=""):
    t = (' transform="%s"' % transform) if transform else ""
    items.append('<image href="%s" x="%s" y="%s" width="%s" height="%s"%s/>' % (png(rel), x, y, w, h, t))


put("Art/Scenery/sky_day.svg", 0, 0, 1920, 1080)
put("Art/Scenery/sun.svg" if not night else "Art/Scenery/moon.svg", 140, 40, 200, 200)
put("Art/Scenery/cloud_1.svg", 520, 70, 300, 140)
put("Art/Scenery/cloud_2.svg", 1000, 140, 220, 110)
put("Art/Scenery/mountains_far.svg", 0, 240, 1024, 400)
put("Art/Scenery/mountains_far.svg", 1024, 240, 1024, 400)
put("Art/Scenery/hills_far.svg", 0, 360, 1024, 300)
put("Art/Scenery/hills_far.svg", 1024, 360, 1024, 300)
put("Art/Scenery/hills_near.svg", -200, 430, 1024, 260)
put("Art/Scenery/hills_near.svg", 824, 430, 1024, 260)
put("Art/Scenery/tree_pine.svg", 860, GROUND_Y - 256, 140, 260)
put("Art/Scenery/tree_round.svg", 1180, GROUND_Y - 236, 180, 240)
put("Art/Scenery/bush.svg", 520, GROUND_Y - 86, 160, 90)
for i in range(6):
    put("Art/Scenery/ground.svg", i * 256, GROUND_Y - 14, 256, 128)
put("Art/Cave/cave_2.svg", 20, GROUND_Y - 338, 400, 340)
put("Art/Cave/cave_sign.svg", 160, GROUND_Y - 222 - 38, 120, 76)
put("Art/NPC/npc_blacksmith.svg", 720, GROUND_Y - 176, 140, 180)
put("Art/NPC/npc_baker.svg", 940, GROUND_Y - 196, 140, 200, transform="translate(2020 0) scale(-1 1)")
put("Art/NPC/npc_king_hurt.svg", 1150, GROUND_Y - 196, 150, 200, transform="translate(2450 0) scale(-1 1)")
# knight with its pick (weapon behind the body), swinging at the cave
put("Weapon/golden_pick.svg", 0, 0, 128, 64, transform="translate(%s %s) rotate(-35) translate(-20 -32)" % (440 + 35.4, GROUND_Y - 75.4 + 2))
put("Art/Knight/knight_attack_1.svg", 440 - 60, GROUND_Y - 160 + 2, 120, 160)
put("Art/Effect/impact_1.svg", 340, GROUND_Y - 200, 160, 160)
for x, y, o in ((480, GROUND_Y - 40, "ore_gold"), (520, GROUND_Y - 30, "ore_ruby"), (560, GROUND_Y - 34, "ore_copper")):
    put("Art/Ore/%s.svg" % o, x, y, 44, 44)
put("Art/UI/speech_bubble.svg", 1060, GROUND_Y - 340, 240, 140)
# HUD
put("Art/UI/hud_pill.svg", 20, 20, 240, 72)
put("Art/UI/coin.svg", 28, 24, 64, 64)
put("Art/UI/hud_pill.svg", 280, 20, 200, 72)
put("Art/UI/btn_pause.svg", 1214, 16, 100, 100)
put("Art/UI/food_box.svg", 1090, 16, 100, 100)
put("Food/cake.svg", 1106, 32, 68, 68)
put("Art/UI/btn_left.svg", 30, 590, 140, 140)
put("Art/UI/btn_right.svg", 190, 590, 140, 140)
put("Art/UI/btn_attack.svg", 1144, 560, 170, 170)
put("Art/UI/action_weapon.svg", 990, 600, 130, 130)
put("Art/UI/tip_food.svg", 10, 300, 120, 96)
if night:
    items.append('<rect width="%d" height="%d" fill="#2e3560" opacity="0.55"/>' % (W, H))
svg = out[:-4] + ".svg"
with open(svg, "w") as fh:
    fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (W, H, "".join(items)))
subprocess.run(["rsvg-convert", svg, "-o", out], check=True)
print(out)
