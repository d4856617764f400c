"""Writes the knight's clips (resources/Anim/Knight/*.anim) from the frame timings below and
the hand anchors of knight_anchors.json, so that the weapon follows every frame.

Run by gen_art.py after the anchors; alone: python3 tools/art/knight_anims.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ANIM = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "Anim", "Knight"))
HOLD = 0.0005  # the weapon keeps a frame's pose until just before the next frame

# clip: comment, length, loop, [(time, frame)], events
CLIPS = {
    "Idle": ("The knight at rest: breathing in and out, a blink at the end of each breath.", 2.0, True,
             [(0, "knight_idle_0"), (0.4, "knight_idle_1"), (0.7, "knight_idle_2"), (1.1, "knight_idle_1"),
              (1.4, "knight_idle_0"), (1.75, "knight_idle_3"), (1.9, "knight_idle_0")], []),
    "Walk": ("The knight walking: four frames of 0.12 s.", 0.48, True,
             [(0, "knight_walk_0"), (0.12, "knight_walk_1"), (0.24, "knight_walk_2"), (0.36, "knight_walk_3")], []),
    "Attack": ("One swing at speed 1: gathering, wind-up, swing, landing (the blow: OnAttackEvent),\n"
               "// follow-through, recover, settle. The state plays it at the float parameter AttackingSpeed\n"
               "// (0.38 and up).", 0.5, False,
               [(0, "knight_attack_0"), (0.06, "knight_attack_1"), (0.12, "knight_attack_2"), (0.18, "knight_attack_3"),
                (0.25, "knight_attack_4"), (0.32, "knight_attack_5"), (0.41, "knight_attack_6")],
               [{"time": 0.18, "function": "OnAttackEvent"}]),
    "Taunt": ("A flourish of the weapon; no operation plays it.", 0.75, False,
              [(0, "knight_idle_1"), (0.25, "knight_attack_1"), (0.5, "knight_idle_1")], []),
}


def num(v):
    return ("%.4f" % v).rstrip("0").rstrip(".") if v != int(v) else str(int(v))


def clip_text(comment, length, loop, frames, events, anchors):
    sprite_keys = ", ".join('{"time": %s, "sprite": "Art/Knight/%s"}' % (num(t), n) for t, n in frames)
    pos, rot = [], []
    for i, (t, n) in enumerate(frames):
        end = frames[i + 1][0] if i + 1 < len(frames) else length
        a = anchors[n]
        for k in (t, round(end - HOLD, 4)):
            pos.append('{"time": %s, "value": [%s, %s]}' % (num(k), num(a["handX"]), num(a["handY"])))
            rot.append('{"time": %s, "value": [%s]}' % (num(k), num(a["weaponAngle"])))
    lines = ["// " + comment, "{", '  "length": %s,' % num(length), '  "loop": %s,' % ("true" if loop else "false"),
             '  "tracks": [',
             '    {"property": "sprite", "keys": [%s]},' % sprite_keys,
             '    {"path": "Weapon", "property": "localPosition", "keys": [%s]},' % ", ".join(pos),
             '    {"path": "Weapon", "property": "localRotation", "keys": [%s]}' % ", ".join(rot),
             "  ]" + ("," if events else "")]
    if events:
        lines.append('  "events": [%s]' % ", ".join('{"time": %s, "function": "%s"}' % (num(e["time"]), e["function"])
                                                    for e in events))
    lines.append("}")
    return "\n".join(lines) + "\n"


def build(anim_dir=ANIM):
    with open(os.path.join(HERE, "knight_anchors.json"), encoding="utf-8") as fh:
        anchors = {a["frame"]: a for a in json.load(fh)}
    for name, (comment, length, loop, frames, events) in CLIPS.items():
        with open(os.path.join(anim_dir, name + ".anim"), "w", encoding="utf-8") as fh:
            fh.write(clip_text(comment, length, loop, frames, events, anchors))


if __name__ == "__main__":
    build()
