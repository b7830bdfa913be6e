#!/usr/bin/env python3
"""One tuning step of the difficulty curve from a balance run.

  tools/balance/retune.py RUN [--content DIR] [--only chapter1,boss,...] [--keep NAME,...] [--dry-run]
                          [--self-test]

RUN is the folder a balance run kept (`balance.py --keep RUN`): every seed's report and the
content it played. For every formation the levels of the tables use, the first-try win rate of
the random-arrow runs is set against its band (levels 1-20 95-100 %, the rest of chapter 1
80-92 %, chapters 2-5 70-88 %, bosses 45-75 %), and so is the longest run of losses any seed had
there (at most 5). A formation outside its band, or one that held a seed four times in a row,
gets a change of strength from a model of the random arrow's grade mix; the change is made
with the levers of docs/content.md:

  - chapters 2-5: the chapter's health and damage factors move its whole first-try rate to the
    aim; a formation still off by more than a few per cent also moves by itself;
  - ordinary formations: one team at a time, weakest first up and strongest first down, one
    step on the scale stars 1-5, then reinforcements (units past the roster's count, up to
    twice), then, in chapter 1 only and for melee kinds, a six- and a seven-star champion;
  - boss formations: the boss's health and damage (the unit table's boss rows and every layout
    of the same boss follow); the escort keeps its teams, so no champion joins a boss.

Levels 1-2 (the tutorial's four soldiers) never move. The content is rewritten in place, line
for line (formations.json keeps its layout); --dry-run only prints the plan.
"""
import argparse
import csv
import glob
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXED = {(1, 1), (1, 2)}
# (low, high, aim) of the first-try rate, in parts of one.
BANDS = {"hook": (0.95, 1.0, 0.975), "chapter1": (0.80, 0.92, 0.86), "later": (0.70, 0.88, 0.80),
         "boss": (0.45, 0.75, 0.62)}
STREAK = 5
WALL = 3  # a formation that held one seed this often in a row may hold another past STREAK
# The random arrow's grades: share of starts, and the power they give the player's units (the
# common table's second line, read with the content).
SHARES = [0.25, 0.24, 0.195, 0.17, 0.145]
GRADES = list(zip(SHARES, [1.0, 1.15, 1.3, 1.5, 1.55]))
SPREAD = 0.12  # how far one army's luck in the brawl moves the power it needs (log)
ROSTER_UNITS = {1: 5, 2: 4, 3: 4, 4: 3, 5: 1, 6: 3, 7: 2}
MELEE = {1, 3, 4, 5}
# Strength yardstick: ranged reach and area hits, champions fighting above their figures.
REACH = {2: 0.25, 6: 2.5, 7: 5.0}
CHAMPION_WEIGHT = {6: 2.5, 7: 4.0}


# ---------------------------------------------------------------------------------------------
# The model: first-try rate against the power the player needs over the enemy (log).


def phi(x):
    return 0.5 * (1 + math.erf(x / math.sqrt(2)))


def win_rate(need):
    return sum(share * phi((math.log(power) - need) / SPREAD) for share, power in GRADES)


def need_for(rate):
    lo, hi = -2.0, 2.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if win_rate(mid) > rate:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def change_for(wins, tries, longest, band):
    """Factor on the formation's strength, and why (None: it stays)."""
    low, high, aim = band
    rate = wins / tries
    # a few tries say little: pull the rate towards the aim
    seen = min(max((wins + 2 * aim) / (tries + 2), 0.03), 0.997)
    factor = math.exp(need_for(aim) - need_for(seen))
    if longest > WALL:
        return min(factor, 0.88), f"a seed lost {longest} in a row"
    if rate > high and tries >= 4:
        return min(factor, 1.5), f"too easy {wins}/{tries}"
    if rate < low:
        return max(factor, 0.6), f"too hard {wins}/{tries}"
    return None, ""


# ---------------------------------------------------------------------------------------------
# Content.


def read_power_factors(folder):
    """The grades' power factors of the common table; GRADES follows them."""
    with open(os.path.join(folder, "tables", "common.csv")) as f:
        lines = [line for line in f.read().split("\n") if not line.startswith("//")]
    factors = [float(x) for x in lines[1].split(",") if x.strip()] if len(lines) > 1 else []
    if len(factors) >= len(SHARES):
        GRADES[:] = list(zip(SHARES, factors))
    return factors


def read_content(folder):
    units = {}
    with open(os.path.join(folder, "tables", "unit.csv")) as f:
        for row in csv.reader(f):
            if len(row) >= 6 and row[0].isdigit():
                units[int(row[0])] = (float(row[3]), float(row[4]), float(row[5]))
    chapters = {}
    with open(os.path.join(folder, "tables", "chapter.csv")) as f:
        for line in f:
            p = line.strip().split(",")
            if line.startswith("//") or len(p) < 4:
                continue
            chapters[int(p[0])] = [float(p[1]), float(p[2]), p[3]]
    levels = {}  # (chapter, chapter level) -> (formation, boss level)
    for c in range(1, 6):
        path = os.path.join(folder, "tables", f"level_0{c}.csv")
        if not os.path.exists(path):
            continue
        with open(path) as f:
            for row in csv.reader(f):
                if len(row) >= 5 and row[0].isdigit():
                    levels[(c, int(row[0]))] = (row[2], bool(row[4].strip()))
    with open(os.path.join(folder, "layouts", "formations.json")) as f:
        doc = json.load(f)
    return units, chapters, levels, doc


def team_units(team, roster):
    return team.get("units", roster[str(team["id"])]["units"])


def strength(formation, units, roster, hp_factor=1.0, damage_factor=1.0):
    """sqrt(health x damage per second) in starter teams (one level-1 soldier team = 1)."""
    health = damage = 0.0
    for t in formation["teams"]:
        hp, dmg, rate = units[t["id"]]
        star = t["id"] % 100
        cooldown = rate if star >= 6 else 1.0 / rate
        w = CHAMPION_WEIGHT.get(star, 1.0)
        n = team_units(t, roster)
        health += n * hp * w * hp_factor
        damage += n * dmg * REACH.get(t["id"] // 100, 1.0) / cooldown * w * damage_factor
    if "boss" in formation:
        b = formation["boss"]
        health += b["hp"]
        damage += b["damage"] / b["attackCD"]
    return math.sqrt(health * damage) / math.sqrt(100 * 5 * 20 * 5)


def team_step(team, up, champions):
    """The team one step up or down its scale; False at an end."""
    kind, star = team["id"] // 100, team["id"] % 100
    full = ROSTER_UNITS[kind]
    n = team.get("units", full if star <= 5 else 1)
    if up:
        if star < 5:
            team["id"] += 1
            team.pop("units", None)
        elif star == 5 and n < 2 * full:
            team["units"] = n + 1
        elif champions and kind in MELEE and star < 7:
            team["id"] = kind * 100 + star + 1
            team.pop("units", None)
        else:
            return False
    else:
        if star > 5:
            team["id"] -= 1
            if star == 6:
                team["units"] = 2 * full
        elif star == 5 and n > full:
            team["units"] = n - 1
            if n - 1 == full:
                team.pop("units", None)
        elif star > 1:
            team["id"] -= 1
            team.pop("units", None)
        else:
            return False
    return True


def scale_formation(formation, factor, units, roster, champions, hp_factor, damage_factor):
    """Steps teams until the yardstick has moved by about `factor`; the factor reached."""
    start = strength(formation, units, roster, hp_factor, damage_factor)
    up = factor > 1
    best = (abs(math.log(factor)), json.dumps(formation["teams"]))
    for _ in range(200):
        order = sorted(range(len(formation["teams"])),
                       key=lambda i: strength({"teams": [formation["teams"][i]]}, units, roster), reverse=not up)
        if not any(team_step(formation["teams"][i], up, champions) for i in order[:1]) and \
                not any(team_step(formation["teams"][i], up, champions) for i in order[1:2]):
            break
        got = strength(formation, units, roster, hp_factor, damage_factor) / start
        err = abs(math.log(got / factor))
        if err < best[0]:
            best = (err, json.dumps(formation["teams"]))
        if (up and got >= factor) or (not up and got <= factor):
            break
    formation["teams"] = json.loads(best[1])
    return strength(formation, units, roster, hp_factor, damage_factor) / start


# ---------------------------------------------------------------------------------------------
# What a run saw.


def observe(run, levels):
    """formation -> [first-try wins, first tries, longest losing run there]."""
    seen = {}
    for path in sorted(glob.glob(os.path.join(run, "random-*", "report.json"))):
        with open(path) as f:
            battles = json.load(f)["perBattle"]
        first = set()
        streak = 0
        for b in battles:
            key = (int(b["chapter"]), b["chapterLevel"])
            streak = 0 if b["result"] == "win" else streak + 1
            if key not in levels:
                continue
            o = seen.setdefault(levels[key][0], [0, 0, 0])
            o[2] = max(o[2], streak)
            if key not in first:
                first.add(key)
                o[0] += b["result"] == "win"
                o[1] += 1
    return seen


def band_of(chapter, first_level, boss):
    if boss:
        return "boss"
    if chapter == 1:
        return "hook" if first_level <= 20 else "chapter1"
    return "later"


def plan(run, content, only=None):
    units, chapters, levels, doc = read_content(content)
    _, _, run_levels, _ = read_content(os.path.join(run, "content"))
    # The model reads the rates the run saw, so it takes the arrow's factors the run played with.
    read_power_factors(os.path.join(run, "content"))
    seen = observe(run, run_levels)
    where = {}
    for key, (name, boss) in levels.items():
        where.setdefault(name, []).append((key, boss))
    changes = {}
    totals = {}  # chapter -> [first-try wins, first tries] of its ordinary levels
    for name, places in where.items():
        (chapter, first_level), boss = min(places)
        if name in seen and not boss and chapter > 1 and (not only or {"later", f"chapter{chapter}"} & only):
            t = totals.setdefault(chapter, [0, 0])
            t[0] += seen[name][0]
            t[1] += seen[name][1]
    for name, places in where.items():
        if name not in seen or any(k in FIXED for k, _ in places) or name not in doc["formations"]:
            continue
        (chapter, first_level), boss = min(places)
        band = band_of(chapter, first_level, boss)
        wins, tries, longest = seen[name]
        if only and band not in only and f"chapter{chapter}" not in only and longest <= WALL:
            continue
        factor, why = change_for(wins, tries, longest, BANDS[band])
        # formations inside their band stay, and hold their chapter's factors with them
        changes[name] = (chapter, band, factor or 1.0, why)
    return units, chapters, doc, changes, totals


def apply(content, units, chapters, doc, changes, totals):
    roster = doc["roster"]
    lines = []
    # chapters 2-5: the factors move the chapter's whole first-try rate to the aim
    for c in range(2, 6):
        wins, tries = totals.get(c, (0, 0))
        if tries < 40:
            continue
        low, high, aim = BANDS["later"]
        m = math.exp(need_for(aim) - need_for(min(max(wins / tries, 0.03), 0.997)))
        chapters[c][0] = round(chapters[c][0] * m, 2)
        chapters[c][1] = round(chapters[c][1] * m, 2)
        lines.append(f"chapter 0{c}: enemy health and damage x{m:.3f}")
        for n, (ch, band, f, why) in list(changes.items()):
            if ch == c and band == "later":
                rest = f / m
                changes[n] = (ch, band, rest if abs(math.log(rest)) > math.log(1.06) else 1.0, why)
    moved = set()
    for name, (c, band, factor, why) in sorted(changes.items()):
        f = doc["formations"][name]
        if abs(math.log(factor)) <= 0.02:
            continue
        if "boss" in f:
            # the boss carries the fight: health and damage alike, a step at most a third
            k = min(max(factor, 0.75), 1.33)
            f["boss"]["hp"] = int(round(f["boss"]["hp"] * k / 10.0) * 10)
            f["boss"]["damage"] = max(1, int(round(f["boss"]["damage"] * k)))
            got = k
        else:
            hp_f, dmg_f = (chapters[c][0], chapters[c][1]) if c > 1 else (1.0, 1.0)
            got = scale_formation(f, factor, units, roster, c == 1, hp_f, dmg_f)
        f["units"] = sum(team_units(t, roster) for t in f["teams"]) + (1 if "boss" in f else 0)
        moved.add(name)
        lines.append(f"{name:26s} {why:28s} wanted x{factor:.2f}, got x{got:.2f}")
    # every layout of a boss, and its unit row, carry the first formation's figures
    first = {}
    for name, f in doc["formations"].items():
        if "boss" in f:
            b = first.setdefault(f["boss"]["unitId"], f["boss"])
            if b is not f["boss"] and (f["boss"]["hp"], f["boss"]["damage"]) != (b["hp"], b["damage"]):
                f["boss"]["hp"], f["boss"]["damage"] = b["hp"], b["damage"]
                moved.add(name)
    # power: the escorts' yardstick before the chapter factor, as the formation tables show it
    for name, f in doc["formations"].items():
        power = round(strength({"teams": f["teams"]}, units, roster), 1)
        if f.get("power") != power:
            f["power"] = power
            moved.add(name)
    write_formations(os.path.join(content, "layouts", "formations.json"), doc, moved)
    write_rows(os.path.join(content, "tables", "unit.csv"),
               lambda p: p[:3] + [str(first[int(p[0])]["hp"]), str(first[int(p[0])]["damage"])] + p[5:]
               if len(p) >= 6 and p[0].isdigit() and int(p[0]) in first else p)
    write_rows(os.path.join(content, "tables", "chapter.csv"),
               lambda p: [p[0], f"{chapters[int(p[0])][0]:.2f}", f"{chapters[int(p[0])][1]:.2f}"] + p[3:]
               if len(p) >= 4 and p[0].isdigit() and int(p[0]) > 1 else p)
    return lines


def write_rows(path, change):
    with open(path) as f:
        text = f.read()
    out = [",".join(change(line.split(","))) if not line.startswith("//") else line for line in text.split("\n")]
    with open(path, "w") as f:
        f.write("\n".join(out))


def team_text(t):
    s = f'{{"id": {t["id"]}, "x": {float(t["x"])}, "z": {float(t["z"])}'
    return s + (f', "units": {t["units"]}}}' if "units" in t else "}")


def write_formations(path, doc, names):
    """Rewrites the named formations' teams, counts and boss figures, every other line as it was."""
    with open(path) as f:
        lines = f.read().split("\n")
    i = lines.index('  "formations": {') + 1
    while i < len(lines) and lines[i] != "  },":
        m = re.match(r'^    "([^"]+)": \{$', lines[i])
        if not m:
            i += 1
            continue
        j = i + 1
        while lines[j] not in ("    },", "    }"):
            j += 1
        if m.group(1) in names:
            f = doc["formations"][m.group(1)]
            out = []
            one_line = any(line.startswith('      "teams": [{') for line in lines[i + 1:j])
            for line in lines[i + 1:j]:
                if line.startswith('      "teams": '):
                    break
                for key, value in (('      "units": ', f.get("units")), ('      "power": ', f.get("power")),
                                   ('        "hp": ', f.get("boss", {}).get("hp")),
                                   ('        "damage": ', f.get("boss", {}).get("damage"))):
                    if line.startswith(key) and value is not None:
                        line = f"{key}{value},"
                out.append(line)
            if one_line:
                out.append('      "teams": [' + ", ".join(team_text(t) for t in f["teams"]) + "]")
            else:
                out.append('      "teams": [')
                out += [f"        {team_text(t)}{',' if k + 1 < len(f['teams']) else ''}" for k, t in enumerate(f["teams"])]
                out.append("      ]")
            lines[i + 1:j] = out
            j = i + 1 + len(out)
        i = j + 1
    text = "\n".join(lines)
    json.loads(text)
    with open(path, "w") as f:
        f.write(text)


# ---------------------------------------------------------------------------------------------


def self_test():
    failures = []

    def expect(name, ok):
        if not ok:
            failures.append(name)

    expect("model falls", win_rate(-0.5) > win_rate(0.2) > win_rate(0.5))
    expect("model inverse", abs(win_rate(need_for(0.8)) - 0.8) < 1e-6)
    for wins, tries, longest, band, want in [
        (20, 20, 0, "chapter1", "up"), (17, 20, 2, "chapter1", None), (5, 20, 4, "later", "down"),
        (16, 20, 9, "later", "down"), (3, 3, 0, "boss", None), (20, 20, 7, "hook", "down"),
        (17, 20, 3, "later", None), (17, 20, 4, "later", "down")]:
        factor, _ = change_for(wins, tries, longest, BANDS[band])
        got = None if factor is None else ("up" if factor > 1 else "down")
        expect(f"change {wins}/{tries} run {longest} {band}: {got}", got == want)
    roster = {"105": {"units": 5}, "106": {"units": 1}, "205": {"units": 4}}
    for start, up, champions, want in [
        ({"id": 104}, True, False, {"id": 105}), ({"id": 105}, True, False, {"id": 105, "units": 6}),
        ({"id": 105, "units": 10}, True, True, {"id": 106}), ({"id": 105, "units": 10}, True, False, None),
        ({"id": 205, "units": 8}, True, True, None), ({"id": 106}, False, True, {"id": 105, "units": 10}),
        ({"id": 105, "units": 6}, False, False, {"id": 105}), ({"id": 101}, False, False, None)]:
        team = dict(start)
        moved = team_step(team, up, champions)
        expect(f"step {start} up={up}", (team if moved else None) == want)
    units = {105: (1945, 320, 1.22), 106: (20420, 1634, 1.6), 205: (1945, 1760, 1.22)}
    f = {"teams": [{"id": 105}, {"id": 205}]}
    got = scale_formation(f, 1.5, units, roster, True, 1, 1)
    expect(f"scale up {got:.2f}", 1.3 < got < 1.7 and f["teams"][0].get("units", 5) > 5)
    for name in failures:
        print("retune self-test: " + name, file=sys.stderr)
    print("retune self-test: " + ("ok" if not failures else f"{len(failures)} failed"))
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("run", nargs="?", help="folder of a balance run (balance.py --keep)")
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--only", help="comma-separated bands to move: hook, chapter1, later, boss, chapter2 ...")
    ap.add_argument("--keep", help="comma-separated formations to leave as they are")
    ap.add_argument("--dry-run", action="store_true")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    if not args.run or not os.path.isdir(os.path.join(args.run, "content")):
        ap.error("give the folder of a balance run kept with --keep")
    only = set(args.only.split(",")) if args.only else None
    units, chapters, doc, changes, totals = plan(args.run, args.content, only)
    for name in (args.keep or "").split(","):
        changes.pop(name, None)
    if args.dry_run:
        for name, (c, band, factor, why) in sorted(changes.items()):
            if why:
                print(f"{name:26s} {band:9s} {why:28s} x{factor:.2f}")
        return 0
    for line in apply(args.content, units, chapters, doc, changes, totals):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
