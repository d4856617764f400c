#!/usr/bin/env python3
"""Checks the game's content under resources/: language files, sprites, sounds.

    python3 tools/art/check_content.py [RES_DIR]

- Language/Chinese.txt and Language/English.txt: read as the game reads them (a line with
  "=" is an entry, key and value trimmed); both hold the same keys, each once, every key the
  game looks up, no empty value, and a {0} in every mission description; comment lines must
  not contain "=" (they would become entries).
- Every SVG: has a viewBox and none of what SDL_image's nanosvg ignores (text, use, clipPath,
  filter, gradients in bounding-box units).
- Every weapon and food of the item mapping has its icon; every SoundType has a clip.
Exits non-zero and lists the problems when anything fails.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from items import WEAPONS, FOODS, ORES  # noqa: E402

SOUND_TYPES = ["BGM1", "BGM2", "BtnClick1", "FoodHi", "FoodOnHit", "GetCoin", "KingHi1", "KingOnHit", "PrincessHi",
               "PrincessHi2", "UseFood", "UseWeapon", "WeaponHi1", "WeaponOnHit", "Drink", "AttackF", "Attack"]

REQUIRED = ["gameName", "pauseTitle", "shopTitle", "buy", "missionTitle",
            "Power", "Damage", "Speed", "AttackSpeed", "Water", "Adsorb",
            "play", "info", "home", "sound", "rate", "continue", "equip", "equipped", "owned", "ads", "language",
            "cancel", "quitGame", "quitGameTip"]
for who in ("Weapon", "King", "Food"):
    for i in range(1, 7):
        REQUIRED += ["D_%s_%d" % (who, i), "D_A%s_%d" % (who, i)]
REQUIRED += ["item_w%d" % i for i in range(1, 9)] + ["item_f%d" % i for i in range(1, 7)]
for m in ("weapon", "food", "coin", "day"):
    REQUIRED += ["mission_%s_name" % m, "mission_%s_desc" % m]


def read_language(path, problems):
    entries = {}
    with open(path, "rb") as fh:
        raw = fh.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        problems.append("%s: not UTF-8 (%s)" % (path, e))
        return entries
    if text.startswith("\ufeff"):
        problems.append("%s: starts with a byte-order mark (it would join the first key)" % path)
    for no, line in enumerate(text.split("\n"), 1):
        if "=" not in line:
            continue
        if line.lstrip().startswith("#"):
            problems.append("%s:%d: comment line holds '=' and would be read as an entry" % (path, no))
            continue
        key, value = line.split("=", 1)
        key, value = key.strip(), value.strip()
        if key in entries:
            problems.append("%s:%d: key %s occurs twice" % (path, no, key))
        if not value:
            problems.append("%s:%d: key %s has an empty text" % (path, no, key))
        entries[key] = value.replace("\\n", "\n")
    return entries


def check_svg(path, problems):
    with open(path, encoding="utf-8") as fh:
        s = fh.read()
    if not re.search(r'<svg[^>]*viewBox="0 0 [\d.]+ [\d.]+"', s):
        problems.append("%s: no viewBox" % path)
    for bad in ("<text", "<use", "clipPath", "<filter", "filter=", "<mask", "<image"):
        if bad in s:
            problems.append("%s: uses %s, which nanosvg ignores" % (path, bad))
    for g in re.findall(r"<(?:linear|radial)Gradient[^>]*>", s):
        if 'gradientUnits="userSpaceOnUse"' not in g:
            problems.append("%s: gradient without userSpaceOnUse" % path)


def main():
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(HERE, "..", "..", "resources"))
    problems = []
    langs = {}
    for name in ("Chinese", "English"):
        p = os.path.join(res, "Language", name + ".txt")
        if not os.path.exists(p):
            problems.append("%s missing" % p)
            continue
        langs[name] = read_language(p, problems)
    for name, table in langs.items():
        for k in REQUIRED:
            if k not in table:
                problems.append("Language/%s.txt: key %s missing" % (name, k))
        for m in ("weapon", "food", "coin", "day"):
            if "{0}" not in table.get("mission_%s_desc" % m, "{0}"):
                problems.append("Language/%s.txt: mission_%s_desc has no {0}" % (name, m))
    if len(langs) == 2:
        a, b = langs["Chinese"], langs["English"]
        for k in sorted(set(a) ^ set(b)):
            problems.append("key %s is only in %s" % (k, "Chinese" if k in a else "English"))
    svgs = 0
    for top in ("Art", "Weapon", "Food", "UI/Art"):
        for root, _, names in os.walk(os.path.join(res, top)):
            for n in names:
                if n.endswith(".svg"):
                    svgs += 1
                    check_svg(os.path.join(root, n), problems)
    for _, image, _, _ in WEAPONS:
        if not os.path.exists(os.path.join(res, "Weapon", image + ".svg")):
            problems.append("Weapon/%s.svg missing" % image)
    for _, image, _, _ in FOODS:
        if not os.path.exists(os.path.join(res, "Food", image + ".svg")):
            problems.append("Food/%s.svg missing" % image)
    for _, image, _, _, _ in ORES:
        if not os.path.exists(os.path.join(res, "Art", "Ore", image + ".svg")):
            problems.append("Art/Ore/%s.svg missing" % image)
    for s in SOUND_TYPES:
        if not any(os.path.exists(os.path.join(res, "Sound", s + ext)) for ext in (".ogg", ".wav")):
            problems.append("Sound/%s.(ogg|wav) missing" % s)
    for p in problems:
        print("problem:", p)
    print("%d language keys each, %d SVG files, %d sounds checked: %s" % (
        len(langs.get("English", {})), svgs, len(SOUND_TYPES), "ok" if not problems else "%d problems" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
