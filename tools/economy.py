#!/usr/bin/env python3
"""Simulates a player of Stonedelver against the game tables and prints when each purchase
happens, so the economy curve can be checked after every change of the tables.

Usage: tools/economy.py [--tables resources/Data/GameTables.asset] [--check] [--trace]

--check holds the curve to: the first purchase within a minute, the first weapon within three,
a deeper layer at least every 3.5 minutes of the first half hour, the last purchase between 1
and 6 hours, every item bought, at least 25 layers reached.

The model follows the game's rules and the way tools/playsim.py plays the real game (run
that after a change of the tables too: it is the measure, this is the quick estimate):
- One swing per attack animation: the Attacking clip (0.5 s) plays at 0.38 + 0.2 x attackSpeed,
  taken in whole frames of 1/30 s plus one frame of the player's reaction. Every swing on the
  cave is one blow and, through the cave's hit animation, one fall.
- A blow adds the knight's damage to the cave's total damage. A fall recomputes the layer:
  the deepest row whose needDamage is reached, entered one layer at a time after the waiting
  count (1 for layers 1-4, 2 for 5-9, 3 for 10-19, 4 for 20-25, 0 beyond), capped by the
  deepest row whose needPower the knight's power reaches.
- The player mines in rounds: five swings, then a walk back of 9.6 units over the ore that
  fell behind and back to the face (shorter than the cave's 5 s reset). Each fall throws one
  piece per entry of the layer's outPut; 97 % of the coins thrown are picked up (what the
  simulator measures: some pieces fade before the walk back reaches them).
- The cave resets (damage 0, layer 1; the waiting counter survives) after 5 s without a blow,
  which every trip to a seller takes.
- After a round, when the balance covers the cheapest useful item (a weapon or food better
  than the one in use), the player walks to its seller, spends 4 s at the counter, walks back
  and equips it.
"""
import argparse
import json
import math
import os
import sys

ATTACK_CLIP_SECONDS = 0.5
ATTACK_SPEED_BASE = 0.38
ATTACK_SPEED_RATE = 0.2
MOVE_SPEED_BASE = 6.0
MOVE_SPEED_RATE = 0.3
RESET_SECONDS = 5.0
FPS = 30
# Distances from the cave's face to the sellers' zones (world units) and time at the counter.
WEAPON_SELLER_DISTANCE = 13.56
FOOD_SELLER_DISTANCE = 19.56
SHOPPING_SECONDS = 4.0
DAY_SECONDS = 120.0
# A round: swings at the face, then a walk back over the fallen ore and back again.
SWINGS_PER_ROUND = 5
WALK_BACK_UNITS = 9.6
COLLECTED = 0.97

# Bounds the curve is held to (--check).
FIRST_PURCHASE_MAX_SECONDS = 60
FIRST_WEAPON_MAX_SECONDS = 3 * 60
# In the first half hour a deeper layer comes at least this often.
EARLY_SECONDS = 30 * 60
EARLY_STEP_MAX_SECONDS = 3.5 * 60
LAST_PURCHASE_MIN_SECONDS = 1 * 3600
LAST_PURCHASE_MAX_SECONDS = 6 * 3600
MIN_LAYERS = 25


def waiting_count(layer):
    if 1 <= layer <= 4:
        return 1
    if 5 <= layer <= 9:
        return 2
    if 10 <= layer <= 19:
        return 3
    if 20 <= layer <= 25:
        return 4
    return 0


def window(rows, key, value, previous):
    """The last row whose threshold window holds value (t(row) <= v < t(next))."""
    found = previous
    for i, row in enumerate(rows):
        lo = row[key]
        hi = rows[i + 1][key] if i + 1 < len(rows) else None
        if lo <= value and (hi is None or value < hi):
            found = row["layer"]
    return found


class Cave:
    def __init__(self, rows):
        self.rows = rows
        self.counter = 0  # addLayerMustAttackCount: never reset
        self.max_layer = 0
        self.reset()

    def reset(self):
        self.total_damage = 0.0
        self.layer = 1

    def set_max_layer(self, power):
        self.max_layer = window(self.rows, "needPower", power, self.max_layer)

    def fall(self):
        prev = self.layer
        self.layer = window(self.rows, "needDamage", self.total_damage, self.layer)
        if prev < self.layer:
            if self.counter < 0:
                self.layer = prev + 1
                self.counter = waiting_count(prev + 1)
            else:
                self.layer = prev
                self.counter -= 1
        if self.layer > self.max_layer:
            self.layer = self.max_layer
        return self.layer


class Player:
    def __init__(self, items):
        self.items = {it["id"]: it for it in items}
        self.owned = {it["id"] for it in items if it["price"] <= 0}
        self.weapon = 1
        self.food = -1

    def attributes(self):
        attrs = {"Power": 0.0, "Damage": 0.0, "Speed": 0.0, "AttackSpeed": 0.0}
        for item_id in (self.weapon, self.food):
            item = self.items.get(item_id)
            if item is None or (item_id == self.food and item_id <= 0):
                continue
            for effect in item["effectList"]:
                if effect["effectType"] in attrs:
                    attrs[effect["effectType"]] += effect["effectValue"]
        return attrs

    def swing_seconds(self):
        speed = ATTACK_SPEED_BASE + ATTACK_SPEED_RATE * self.attributes()["AttackSpeed"]
        return (math.ceil(ATTACK_CLIP_SECONDS / speed * FPS) + 1) / FPS

    def walk_speed(self):
        return MOVE_SPEED_BASE + MOVE_SPEED_RATE * self.attributes()["Speed"]

    def walk_back_seconds(self):
        return (2 * math.ceil(WALK_BACK_UNITS / self.walk_speed() * FPS) + 6) / FPS

    def trip_seconds(self, item):
        distance = WEAPON_SELLER_DISTANCE if item["itemType"] == "Weapon" else FOOD_SELLER_DISTANCE
        return 2 * distance / self.walk_speed() + SHOPPING_SECONDS + 0.7


def score(item):
    """How much better an item makes the knight, for deciding what is useful."""
    e = {x["effectType"]: x["effectValue"] for x in item["effectList"]}
    return (e.get("Power", 0), e.get("Damage", 0), e.get("AttackSpeed", 0), e.get("Speed", 0))


def useful_items(player):
    out = []
    for item in player.items.values():
        if item["id"] in player.owned or item["itemType"] not in ("Weapon", "Food"):
            continue
        current = player.items.get(player.weapon if item["itemType"] == "Weapon" else player.food)
        if current is None or score(item) > score(current):
            out.append(item)
    return sorted(out, key=lambda it: (it["price"], it["id"]))


def fmt_time(seconds):
    s = int(round(seconds))
    return f"{s // 3600}:{s % 3600 // 60:02d}:{s % 60:02d}"


def simulate(tables, trace=False, limit_seconds=48 * 3600, after_seconds=15 * 60):
    mine_value = {m["id"]: m["mineValue"] for m in tables["mineDataList"]}
    rows = tables["caveDataList"]
    fall_coins = {row["layer"]: sum(mine_value[i] for i in row["outPut"]) for row in rows}
    player = Player(tables["itemDataList"])
    cave = Cave(rows)
    cave.set_max_layer(player.attributes()["Power"])
    missions = {m["missionType"]: m["needCount"] for m in tables["missionDataList"]}
    finished = {}
    t = 0.0
    coins = 0
    best_coins = 0
    deepest = 1
    purchases = []

    def note_missions():
        values = {
            "Weapon": sum(1 for i in player.owned if player.items[i]["itemType"] == "Weapon"),
            "Food": sum(1 for i in player.owned if player.items[i]["itemType"] == "Food"),
            "Coin": best_coins,
            "Day": int(t // DAY_SECONDS),
        }
        for mt, need in missions.items():
            if mt not in finished and values[mt] >= need:
                finished[mt] = t

    earned = 0.0  # coins picked up, fractions included

    def swing():
        nonlocal t, coins, best_coins, deepest, earned
        t += player.swing_seconds()
        cave.total_damage += player.attributes()["Damage"]
        layer = cave.fall()
        earned += COLLECTED * fall_coins.get(layer, 0)
        coins = int(earned)
        best_coins = max(best_coins, coins)
        deepest = max(deepest, layer)
        note_missions()
        if layer > deepest_seen[0]:
            deepest_seen[0] = layer
            steps.append((t, layer))

    def mining_round():
        nonlocal t
        for _ in range(SWINGS_PER_ROUND):
            swing()
        t += player.walk_back_seconds()

    deepest_seen = [0]
    steps = []

    while t < limit_seconds:
        wanted = useful_items(player)
        if not wanted:
            break
        target = wanted[0]
        # Mine until the cheapest useful item is affordable.
        while coins < target["price"] and t < limit_seconds:
            mining_round()
        if coins < target["price"]:
            break
        layer_before = cave.layer
        t += player.trip_seconds(target)
        cave.reset()  # the trip is longer than the 5 s reset
        earned -= target["price"]
        coins = int(earned)
        player.owned.add(target["id"])
        if target["itemType"] == "Weapon":
            player.weapon = target["id"]
        else:
            player.food = target["id"]
        cave.set_max_layer(player.attributes()["Power"])
        purchases.append({"time": t, "item": target, "layer": layer_before, "maxLayer": cave.max_layer})
        note_missions()
        if trace:
            print(f"  {fmt_time(t)}  bought {target['id']} ({target['price']})", file=sys.stderr)
    # Fully equipped: keep mining a while to see how deep the cave goes.
    end = t + after_seconds
    while t < end:
        mining_round()
    return {"purchases": purchases, "deepest": deepest, "finished": finished, "end": t, "bestCoins": best_coins,
            "steps": steps}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "resources", "Data", "GameTables.asset")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tables", default=default, help="the table asset (JSON)")
    parser.add_argument("--check", action="store_true", help="exit 1 when the curve leaves its bounds")
    parser.add_argument("--trace", action="store_true")
    args = parser.parse_args()
    with open(args.tables, encoding="utf-8") as f:
        tables = json.load(f)

    result = simulate(tables, trace=args.trace)
    print(f"{'time':>8}  {'item':<8} {'price':>9}  {'layer then':>10}  {'max layer now':>13}")
    for p in result["purchases"]:
        it = p["item"]
        print(f"{fmt_time(p['time']):>8}  {it['itemName']:<8} {it['price']:>9}  {p['layer']:>10}  {p['maxLayer']:>13}")
    print(f"deepest layer reached (mining on for 15 min after the last purchase): {result['deepest']}; "
          f"highest balance: {result['bestCoins']}")
    for mt, when in sorted(result["finished"].items(), key=lambda kv: kv[1]):
        print(f"mission {mt} finished at {fmt_time(when)}")

    if args.check:
        problems = []
        ps = result["purchases"]
        bought = {p["item"]["id"] for p in ps}
        for_sale = {it["id"] for it in tables["itemDataList"] if it["price"] > 0 and it["itemType"] != "Pet"}
        if for_sale - bought:
            problems.append(f"never bought: {sorted(for_sale - bought)}")
        if not ps or ps[0]["time"] > FIRST_PURCHASE_MAX_SECONDS:
            problems.append("the first purchase comes later than a minute")
        weapons = [p for p in ps if p["item"]["itemType"] == "Weapon"]
        if not weapons or weapons[0]["time"] > FIRST_WEAPON_MAX_SECONDS:
            problems.append("the first weapon comes later than 3 minutes")
        early = [t for t, _ in result["steps"] if t <= EARLY_SECONDS] + [EARLY_SECONDS]
        gap = max(b - a for a, b in zip([0.0] + early, early))
        if gap > EARLY_STEP_MAX_SECONDS:
            problems.append(f"{fmt_time(gap)} without a deeper layer in the first half hour")
        if ps and not (LAST_PURCHASE_MIN_SECONDS <= ps[-1]["time"] <= LAST_PURCHASE_MAX_SECONDS):
            problems.append("the last purchase is not between 1 and 6 hours")
        if len(tables["caveDataList"]) < MIN_LAYERS or result["deepest"] < MIN_LAYERS:
            problems.append(f"fewer than {MIN_LAYERS} layers are reached")
        for p in problems:
            print("check failed: " + p, file=sys.stderr)
        return 1 if problems else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
