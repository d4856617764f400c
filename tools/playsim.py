#!/usr/bin/env python3
"""Plays Stonedelver headless through the automation driver, as a steady new player would,
and prints when each purchase happens and how deep the cave goes.

Usage: tools/playsim.py [--game build/app/stonedelver] [--seed N] [--minutes M] [--swings S]
                        [--keep DIR] [--quiet]

It plays the tables in resources/Data/GameTables.asset (the file the game reads).

The player (one "round" at a time):
- stands at the cave's face and swings S times (5 by default), each swing as soon as the
  last one has ended;
- walks back about 9.6 units over the ore that fell behind, and returns to the face;
- as soon as the balance covers the cheapest useful item (a weapon or food better than the
  one in use; the same rule as tools/economy.py), walks to its seller, opens the shop, picks
  the item, buys it (about 4 s at the counter) and walks back to the cave.

A script cannot branch, so the player is driven in passes: each pass replays the decisions
made so far (the game is deterministic for a seed) and then mines on; the first round after
which the balance covers the next item becomes the next purchase, and the next pass starts
from the beginning again. Every command of the generated script runs a known number of
frames (1/30 s each, headless), so the game time of every line is known exactly; after
every swing the script reads the layer, after every round the balance.

Prints the purchases (time, item, price, balance), the deepest layer at 5, 10 and 30 minutes
(and at the end), the times at which each deeper layer and each new ore kind was first
reached, and the longest stretch of the first half hour without a deeper layer.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

FPS = 30
CLIP_SECONDS = 0.5          # the knight's Attacking clip
ATTACK_BASE, ATTACK_RATE = 0.38, 0.2
MOVE_BASE, MOVE_RATE = 6.0, 0.3
WALK_BACK_UNITS = 9.6       # how far back a round walks over the fallen ore
COUNTER_SECONDS = 4.0       # at the seller: open the shop, pick, buy, close
ATTACK = "/Canvas/PlayPanel/Root/AttackBtn"
STATE = "/GamePlay/Player/Body:Animator.currentState"
LAYER = "/GamePlay/Cave/Sign/LayerText:TextMesh.text"
POS_X = "/GamePlay/Player.transform.position.x"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def load_tables(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def fmt(seconds):
    s = int(round(seconds))
    return f"{s // 3600}:{s % 3600 // 60:02d}:{s % 60:02d}"


class Player:
    """The equipment side of the player: what is owned and in use, and what to buy next."""

    def __init__(self, items):
        self.items = {it["id"]: it for it in items}
        self.order = {}
        for kind in ("Weapon", "Food"):
            for i, it in enumerate(x for x in items if x["itemType"] == kind):
                self.order[it["id"]] = i
        self.owned = {it["id"] for it in items if it["price"] <= 0}
        self.weapon, self.food = 1, -1

    def attr(self, name):
        total = 0.0
        for item_id in (self.weapon, self.food):
            item = self.items.get(item_id)
            if item is None or item_id <= 0:
                continue
            total += sum(e["effectValue"] for e in item["effectList"] if e["effectType"] == name)
        return total

    def swing_frames(self):
        speed = ATTACK_BASE + ATTACK_RATE * self.attr("AttackSpeed")
        return math.ceil(CLIP_SECONDS / speed * FPS)

    def walk_speed(self):
        return MOVE_BASE + MOVE_RATE * self.attr("Speed")

    @staticmethod
    def score(item):
        e = {x["effectType"]: x["effectValue"] for x in item["effectList"]}
        return (e.get("Power", 0), e.get("Damage", 0), e.get("AttackSpeed", 0), e.get("Speed", 0))

    def next_item(self):
        wanted = []
        for item in self.items.values():
            if item["id"] in self.owned or item["itemType"] not in ("Weapon", "Food"):
                continue
            current = self.items.get(self.weapon if item["itemType"] == "Weapon" else self.food)
            if current is None or self.score(item) > self.score(current):
                wanted.append(item)
        wanted.sort(key=lambda it: (it["price"], it["id"]))
        return wanted[0] if wanted else None

    def buy(self, item):
        self.owned.add(item["id"])
        if item["itemType"] == "Weapon":
            self.weapon = item["id"]
        else:
            self.food = item["id"]


class Script:
    """A script under construction that knows the game time at which each line runs."""

    def __init__(self):
        self.lines = []
        self.frames = 0
        self.marks = []  # (kind, frame) per printed line, in order

    def add(self, line, frames=0, mark=None):
        self.lines.append(line)
        self.frames += frames
        if mark:
            self.marks.append((mark, self.frames))

    def wait(self, frames):
        if frames > 0:
            self.add(f"frames {frames}", frames)

    def text(self):
        return "\n".join(self.lines) + "\n"


def add_round(script, player, swings, zones):
    for _ in range(swings):
        script.add(f"tap {ATTACK}", 2)
        script.wait(player.swing_frames() - 1)  # one frame of slack, as a hand has
        script.add(f"get {STATE}", mark="state")
        script.add(f"get {LAYER}", mark="layer")
    walk = math.ceil(WALK_BACK_UNITS / player.walk_speed() * FPS)
    script.add("key A down")
    script.wait(walk)
    script.add("key A up")
    script.add("key D down")
    script.wait(walk + 6)  # the cave's rock stops the knight at its face
    script.add("key D up")
    script.add("get GameManager.playerData.coin", mark="coin")


def add_purchase(script, player, item, zones):
    kind = item["itemType"]
    distance = zones["face"] - zones[kind]
    walk = math.ceil(distance / player.walk_speed() * FPS) + 2
    script.add("key A down")
    script.wait(walk)
    script.add("key A up")
    script.wait(2)
    script.add(f'expect GameManager.curPlayerActionType == "{kind}"', mark="expect")
    script.add("tap /Canvas/PlayPanel/Root/ActionBtn", 2)
    script.add(f"tap ShopPanel.itemList[{player.order[item['id']]}]", 2)
    script.add("tap /Canvas/ShopPanel/Root/Window/Info/BuyBtn", 2)
    field = "curWeaponId" if kind == "Weapon" else "curFoodId"
    script.add(f"expect GameManager.playerData.{field} == {item['id']}", mark="expect")
    script.wait(int(COUNTER_SECONDS * FPS) - 8)
    script.add("tap /Canvas/ShopPanel/Root/Window/CloseBtn", 2)
    player.buy(item)
    script.add("key D down")
    script.wait(math.ceil(distance / player.walk_speed() * FPS) + 8)
    script.add("key D up")
    script.add('expect GameManager.curPlayerActionType == "Mine"', mark="expect")


def header(script):
    script.add("until GameManager.gameObject.activeInHierarchy == true 15", mark="expect")
    script.add("frames 2")
    script.add("tap /Canvas/MainPanel/Root/PlayBtn")
    script.frames = 0  # play starts here
    script.wait(2)
    script.add("key D down")
    script.wait(60)
    script.add("key D up")
    script.add('expect GameManager.curPlayerActionType == "Mine"', mark="expect")


def run_game(game, text, seed, workdir):
    path = os.path.join(workdir, "play.script")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    data = os.path.join(workdir, "data")
    shutil.rmtree(data, ignore_errors=True)
    proc = subprocess.run([game, "--headless", "--scene", "Game", "--script", path, "--seed", str(seed),
                           "--data-dir", data, "--resources", os.path.join(ROOT, "resources")],
                          capture_output=True, text=True, cwd=ROOT)
    out = [json.loads(line) for line in proc.stdout.splitlines() if line.startswith("{")]
    if proc.returncode == 2:
        sys.exit(f"playsim: the game refused the script:\n{proc.stderr[-2000:]}")
    return out


def build(plan, player_items, swings, zones, extra_rounds):
    """The script for the decisions so far plus extra_rounds of mining; the Player after the plan."""
    script = Script()
    header(script)
    player = Player(player_items)
    for step in plan:
        if step == "round":
            add_round(script, player, swings, zones)
        else:
            add_purchase(script, player, step, zones)
    start = len(script.marks)
    for _ in range(extra_rounds):
        add_round(script, player, swings, zones)
    script.add("quit")
    return script, player, start


def simulate(game, tables, seed, minutes, swings, workdir, quiet):
    zones = {"face": 14.085, "Weapon": 0.525, "Food": -5.475}
    items = tables["itemDataList"]
    limit = minutes * 60 * FPS
    plan = []
    purchases = []
    while True:
        # Enough rounds to reach the time limit from the end of the plan.
        script, player, start = build(plan, items, swings, zones, 0)
        base_frames = script.frames
        per_round = swings * (player.swing_frames() + 1) + 2 * math.ceil(
            WALK_BACK_UNITS / player.walk_speed() * FPS) + 6
        extra = max(1, math.ceil((limit - base_frames) / per_round))
        script, player, start = build(plan, items, swings, zones, extra)
        out = run_game(game, script.text(), seed, workdir)
        if len(out) < len(script.marks):
            sys.exit(f"playsim: the game printed {len(out)} lines, {len(script.marks)} expected")
        for (kind, frame), line in zip(script.marks, out):
            if kind == "expect" and not line.get("ok"):
                sys.exit(f"playsim: at {fmt(frame / FPS)} the player lost his way: {line}")
        target = player.next_item()
        bought_at = None
        rounds = 0
        for idx in range(start, len(script.marks)):
            kind, frame = script.marks[idx]
            if kind != "coin":
                continue
            rounds += 1
            if target and out[idx]["value"] >= target["price"]:
                bought_at = rounds
                break
        if bought_at is None:
            return finish(script, out, purchases, limit)
        plan += ["round"] * bought_at + [target]
        purchases.append(target)
        if not quiet:
            print(f"  pass {len(purchases)}: {target['itemName']} after {len(plan)} steps", file=sys.stderr)


def finish(script, out, purchases, limit):
    """Reads the last pass: purchase times, layers over time."""
    timeline = []  # (seconds, layer)
    late = 0
    buys = []
    coin = 0
    pi = 0
    for (kind, frame), line in zip(script.marks, out):
        t = frame / FPS
        if kind == "layer":
            timeline.append((t, int(line["value"])))
        elif kind == "state" and line["value"] == "Attacking":
            late += 1
        elif kind == "coin":
            coin = line["value"]
        elif kind == "expect" and line["expect"].startswith("GameManager.playerData.cur"):
            buys.append((t, purchases[pi], coin))
            pi += 1
    return {"buys": buys, "timeline": timeline, "late": late, "end": script.frames / FPS, "coin": coin}


def ore_kinds(tables):
    """The best ore kind each layer throws."""
    return {row["layer"]: max(row["outPut"]) for row in tables["caveDataList"]}


def report(result, tables, seed):
    ores = ore_kinds(tables)
    names = {m["id"]: m["mineName"] for m in tables["mineDataList"]}
    print(f"seed {seed}: {fmt(result['end'])} of play")
    print(f"{'time':>8}  {'item':<8} {'price':>8}")
    for t, item, _ in result["buys"]:
        print(f"{fmt(t):>8}  {item['itemName']:<8} {item['price']:>8}")
    deepest = 0
    steps = []  # (time, what)
    best_ore = 0
    for t, layer in result["timeline"]:
        if layer > deepest:
            deepest = layer
            what = f"layer {layer}"
            if ores.get(layer, 0) > best_ore:
                best_ore = ores[layer]
                what += f" ({names.get(best_ore, best_ore)})"
            steps.append((t, what))
    for mark in (5, 10, 30):
        if result["end"] >= mark * 60:
            reached = max([l for t, l in result["timeline"] if t <= mark * 60] or [0])
            print(f"deepest layer by {mark:>2} min: {reached}")
    print(f"deepest layer by the end: {deepest}")
    print("new depths: " + ", ".join(f"{fmt(t)[2:]} {w}" for t, w in steps))
    horizon = min(result["end"], 30 * 60)
    early = [t for t, _ in steps if t <= horizon] + [horizon]
    gap = max(b - a for a, b in zip([0.0] + early, early))
    print(f"longest stretch without a deeper layer in the first {fmt(horizon)}: {fmt(gap)}")
    values = {m["id"]: m["mineValue"] for m in tables["mineDataList"]}
    fall = {row["layer"]: sum(values[i] for i in row["outPut"]) for row in tables["caveDataList"]}
    thrown = sum(fall.get(layer, 0) for _, layer in result["timeline"])
    earned = result["coin"] + sum(item["price"] for _, item, _ in result["buys"])
    if thrown:
        print(f"collected {earned} of the {thrown} coins thrown ({100 * earned / thrown:.0f} %), "
              f"{len(result['timeline'])} swings")
    if result["late"]:
        print(f"note: {result['late']} swings were still playing when the next was due")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "app", "stonedelver"))
    parser.add_argument("--seed", type=int, action="append", help="repeatable; default 1")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--swings", type=int, default=5, help="swings per round before walking back")
    parser.add_argument("--keep", help="keep the last script and data directory here")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    # The game plays its own asset; the player's choices read the same file.
    tables = load_tables(os.path.join(ROOT, "resources", "Data", "GameTables.asset"))
    for seed in args.seed or [1]:
        workdir = args.keep or tempfile.mkdtemp(prefix="playsim-")
        os.makedirs(workdir, exist_ok=True)
        try:
            # A copy of the program, so that a rebuild during the passes changes nothing.
            game = os.path.join(workdir, "stonedelver")
            shutil.copy2(args.game, game)
            result = simulate(game, tables, seed, args.minutes, args.swings, workdir, args.quiet)
        finally:
            if not args.keep:
                shutil.rmtree(workdir, ignore_errors=True)
        report(result, tables, seed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
