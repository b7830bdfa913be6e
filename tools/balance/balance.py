#!/usr/bin/env python3
"""Balance run: the autoplay bot plays many seeds from new accounts, headless, in parallel.

  tools/balance/balance.py [--seeds 20] [--battles 400] [--jobs N] [--arrow random,perfect]
                           [--first-seed 1] [--exe PATH] [--png FILE] [--json FILE] [--no-plot]
                           [--keep DIR] [--self-test]

Each seed is one fresh game process (`gearstrike --headless --autoplay`), up to --jobs at a time
(default: one per core). The bot stops the start arrow as --arrow says (one run of every seed per
skill named). The tool prints one result line per balance goal,
`balance-<skill>: <what> <value> (goal ...)`, writes the JSON summary (--json, default
docs/balance.json) and plots level against battles (median, 10-90 % band), the first-try win rate
per chapter and the coins over time into --png (default docs/balance.png) with gnuplot.

Videos in these runs last one second: their rewards are the same, the run is twice as fast.
The executable defaults to $GEARSTRIKE, else the release build, else the dev build.
"""
import argparse
import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKILLS = ("random", "good", "perfect")

# Goals for the arrow skill the tables are tuned for: (key, what, low, high, unit). None = open.
RANDOM_GOALS = [
    ("hook", "first-try win rate, ordinary levels 1-20", 95, None, "%"),
    ("chapter1", "first-try win rate, ordinary levels 21-80 of chapter 01", 80, 92, "%"),
    ("chapter02", "first-try win rate, ordinary levels of chapter 02", 70, 88, "%"),
    ("chapter03", "first-try win rate, ordinary levels of chapter 03", 70, 88, "%"),
    ("chapter04", "first-try win rate, ordinary levels of chapter 04", 70, 88, "%"),
    ("chapter05", "first-try win rate, ordinary levels of chapter 05", 70, 88, "%"),
    ("boss", "first-try win rate, boss levels", 45, 75, "%"),
    ("streak", "longest run of losses in a row, worst seed", None, 5, ""),
    ("levelLow", "level reached after the run, lowest seed", 250, None, ""),
    ("levelHigh", "level reached after the run, highest seed", None, 400, ""),
]
# A sharper tapper must still be held up now and then, and must never stall.
PERFECT_GOALS = [
    ("later", "first-try win rate, ordinary levels of chapters 02-05", None, 97, "%"),
    ("boss", "first-try win rate, boss levels", None, 95, "%"),
    ("streak", "longest run of losses in a row, worst seed", None, 5, ""),
    ("levelLow", "level reached after the run, lowest seed", 250, None, ""),
]
GOALS = {"random": RANDOM_GOALS, "good": PERFECT_GOALS, "perfect": PERFECT_GOALS}


# ---------------------------------------------------------------------------------------------
# Figures of one seed's battles and of many seeds together.


def is_win(battle):
    return battle["result"] == "win"


def bucket(battle):
    """Which goal an ordinary level counts for."""
    chapter = battle["chapter"]
    if chapter == "01":
        return "hook" if battle["chapterLevel"] <= 20 else "chapter1"
    return "chapter" + chapter


def first_tries(battles):
    """The first battle at every (chapter, chapter level): a retry is not a first try."""
    seen = set()
    out = []
    for b in battles:
        key = (b["chapter"], b["chapterLevel"])
        if key in seen:
            continue
        seen.add(key)
        out.append(b)
    return out


def longest_losing_run(battles):
    best = run = 0
    for b in battles:
        run = 0 if is_win(b) else run + 1
        best = max(best, run)
    return best


def level_after(battles, level_start):
    """Level on the main screen after each battle."""
    out = []
    level = level_start
    for b in battles:
        level = b["level"] + (1 if is_win(b) else 0)
        out.append(level)
    return out


def percentile(values, p):
    """Linear interpolation between the closest ranks (p in 0..100)."""
    if not values:
        return float("nan")
    s = sorted(values)
    k = (len(s) - 1) * p / 100.0
    lo = math.floor(k)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def rate(wins, tries):
    return 100.0 * wins / tries if tries else float("nan")


def summarise(reports, battles):
    """Figures of one skill over every seed's report."""
    tally = {}  # bucket -> [wins, tries] over first tries

    def add(key, won):
        t = tally.setdefault(key, [0, 0])
        t[0] += 1 if won else 0
        t[1] += 1

    chapters = {}
    seeds = []
    curves, coins = [], []
    for r in reports:
        pb = r["perBattle"]
        for b in first_tries(pb):
            won = is_win(b)
            if b["boss"]:
                add("boss", won)
            else:
                add(bucket(b), won)
                if b["chapter"] != "01":
                    add("later", won)
            c = chapters.setdefault(b["chapter"], {"ordinary": [0, 0], "boss": [0, 0], "battles": 0})
            kind = c["boss" if b["boss"] else "ordinary"]
            kind[0] += 1 if won else 0
            kind[1] += 1
        for b in pb:
            chapters.setdefault(b["chapter"], {"ordinary": [0, 0], "boss": [0, 0], "battles": 0})["battles"] += 1
        levels = level_after(pb, r.get("levelStart", 1))
        curves.append(levels)
        coins.append([b["coinsAfter"] for b in pb])
        grades = {}
        for b in pb:
            grades[b.get("arrow", "")] = grades.get(b.get("arrow", ""), 0) + 1
        seeds.append(
            {
                "seed": r["seed"],
                "levelEnd": r["levelEnd"],
                "wins": r["wins"],
                "losses": r["losses"],
                "abandoned": r["abandoned"],
                "longestLosingRun": longest_losing_run(pb),
                "videos": r.get("videos", {}),
                "arrowGrades": grades,
                "simulatedSeconds": r.get("simulatedSeconds", 0),
                "wallSeconds": r.get("wall", {}).get("seconds", 0),
            }
        )
    values = {key: rate(w, n) for key, (w, n) in tally.items()}
    values["streak"] = max((s["longestLosingRun"] for s in seeds), default=0)
    values["levelLow"] = min((s["levelEnd"] for s in seeds), default=0)
    values["levelHigh"] = max((s["levelEnd"] for s in seeds), default=0)

    def band(series):
        out = []
        for i in range(battles):
            column = [s[i] for s in series if i < len(s)]
            if column:
                out.append([i + 1, percentile(column, 10), percentile(column, 50), percentile(column, 90)])
        return out

    return {
        "values": values,
        "tries": {key: n for key, (w, n) in tally.items()},
        "chapters": {
            c: {
                "battles": v["battles"],
                "ordinaryFirstTry": rate(*v["ordinary"]),
                "ordinaryLevels": v["ordinary"][1],
                "bossFirstTry": rate(*v["boss"]),
                "bossLevels": v["boss"][1],
            }
            for c, v in sorted(chapters.items())
        },
        "seeds": seeds,
        "level": band(curves),
        "coins": band(coins),
    }


def goal_text(low, high, unit):
    u = " " + unit if unit else ""
    if low is not None and high is not None:
        return f"{low}-{high}{u}"
    return (f">= {low}" if low is not None else f"<= {high}") + u


def check_goals(skill, summary):
    lines, results = [], []
    for key, what, low, high, unit in GOALS[skill]:
        value = summary["values"].get(key, float("nan"))
        tries = summary["tries"].get(key)
        met = not math.isnan(value) and (low is None or value >= low) and (high is None or value <= high)
        shown = "n/a" if math.isnan(value) else (f"{value:.1f}" if unit == "%" else f"{value:g}")
        extra = f", {tries} levels" if tries is not None else ""
        lines.append(
            f"balance-{skill}: {what} {shown}{' ' + unit if unit and shown != 'n/a' else ''} "
            f"(goal {goal_text(low, high, unit)}{extra})"
        )
        results.append({"key": key, "what": what, "value": None if math.isnan(value) else value,
                        "low": low, "high": high, "unit": unit, "met": met})
    return lines, results


# ---------------------------------------------------------------------------------------------
# Running the game.


def find_exe(given):
    for candidate in (given, os.environ.get("GEARSTRIKE"),
                      os.path.join(ROOT, "build", "release", "app", "gearstrike"),
                      os.path.join(ROOT, "build", "dev", "app", "gearstrike")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def run_seed(exe, work, seed, battles, skill):
    """One new account's run; the report, or None when it broke off."""
    folder = os.path.join(work, f"{skill}-{seed}")
    os.makedirs(folder, exist_ok=True)
    report = os.path.join(folder, "report.json")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), SDL_AUDIODRIVER="dummy",
               GEARSTRIKE_CONTENT_DIR=os.path.join(work, "content"))
    command = [exe, "--headless", "--mute", "--autoplay", str(battles), "--seed", str(seed),
               "--arrow-skill", skill, "--data-dir", os.path.join(folder, "data"), "--report", report]
    started = time.monotonic()
    with open(os.path.join(folder, "run.log"), "w") as log:
        code = subprocess.call(command, stdout=log, stderr=subprocess.STDOUT, env=env)
    try:
        with open(report) as f:
            data = json.load(f)
    except (OSError, ValueError):
        data = None
    return seed, skill, code, data, time.monotonic() - started, folder


def plot(png, work, summaries, battles, seeds):
    if not shutil.which("gnuplot"):
        print("balance: gnuplot is missing (apt-get install gnuplot-nox); no plot", file=sys.stderr)
        return False
    skills = list(summaries)
    colours = {"random": "#2f6fd0", "good": "#2fa05a", "perfect": "#d0482f"}
    for skill, s in summaries.items():
        for series in ("level", "coins"):
            with open(os.path.join(work, f"{series}-{skill}.tsv"), "w") as f:
                for row in s[series]:
                    f.write("\t".join(f"{v:g}" for v in row) + "\n")
    chapters = sorted({c for s in summaries.values() for c in s["chapters"]})
    with open(os.path.join(work, "chapters.tsv"), "w") as f:
        for c in chapters:
            row = [c]
            for skill in skills:
                ch = summaries[skill]["chapters"].get(c, {})
                for key in ("ordinaryFirstTry", "bossFirstTry"):
                    v = ch.get(key, float("nan"))
                    row.append("NaN" if v is None or math.isnan(v) else f"{v:.1f}")
            f.write("\t".join(row) + "\n")

    def path(name):
        return os.path.join(work, name).replace('"', "")

    level_plots, coin_plots, bar_plots = [], [], []
    for skill in skills:
        col = colours.get(skill, "#555555")
        level_plots.append(f'"{path("level-" + skill + ".tsv")}" using 1:2:4 with filledcurves '
                           f'fs transparent solid 0.18 noborder lc rgb "{col}" title "{skill}: 10-90 %"')
        level_plots.append(f'"{path("level-" + skill + ".tsv")}" using 1:3 with lines lw 2 lc rgb "{col}" '
                           f'title "{skill}: median"')
        coin_plots.append(f'"{path("coins-" + skill + ".tsv")}" using 1:2:4 with filledcurves '
                          f'fs transparent solid 0.18 noborder lc rgb "{col}" notitle')
        coin_plots.append(f'"{path("coins-" + skill + ".tsv")}" using 1:3 with lines lw 1.5 lc rgb "{col}" '
                          f'title "{skill}: median"')
    column = 2
    for skill in skills:
        col = colours.get(skill, "#555555")
        bar_plots.append(f'"{path("chapters.tsv")}" using {column}:xtic(1) lc rgb "{col}" '
                         f'title "{skill}: ordinary"')
        bar_plots.append(f'"{path("chapters.tsv")}" using {column + 1} lc rgb "{col}" fs pattern 4 '
                         f'title "{skill}: boss"')
        column += 2
    script = f"""
set terminal pngcairo size 1100,1300 font "DejaVu Sans,11"
set output "{png.replace('"', '')}"
set multiplot layout 3,1 title "Balance: {seeds} seeds x {battles} battles from a new account"
set grid xtics ytics
set key top left
set title "Level against battles"
set xlabel "battle"
set ylabel "level"
set xrange [0:{battles}]
plot {", ".join(level_plots)}, x + 1 with lines dt 3 lc rgb "#999999" title "every battle won"
set title "First-try win rate per chapter"
set xlabel "chapter"
set ylabel "%"
set xrange [*:*]
set yrange [0:118]
set ytics 0,20,100
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set key top left horizontal
plot {", ".join(bar_plots)}, 95 with lines dt 2 lc rgb "#444444" title "95 %: levels 1-20"
set ytics autofreq
unset style
set style data lines
set title "Coins after each battle"
set xlabel "battle"
set ylabel "coins"
set xrange [0:{battles}]
set yrange [0:*]
set key top left
plot {", ".join(coin_plots)}
unset multiplot
"""
    os.makedirs(os.path.dirname(os.path.abspath(png)), exist_ok=True)
    done = subprocess.run(["gnuplot"], input=script, text=True, capture_output=True)
    if done.returncode != 0:
        print("balance: gnuplot failed:\n" + done.stderr, file=sys.stderr)
        return False
    return True


# ---------------------------------------------------------------------------------------------
# Self-test of the figures (run by ctest).


def self_test():
    def b(chapter, level, result, boss=False):
        return {"chapter": chapter, "chapterLevel": level, "level": level, "boss": boss,
                "result": result, "coinsAfter": 0}

    failures = []

    def expect(name, got, want):
        if got != want:
            failures.append(f"{name}: got {got!r}, want {want!r}")

    # A retry is no first try; the abandoned battle counts as a loss in a run.
    run = [b("01", 1, "win"), b("01", 2, "lose"), b("01", 2, "lose"), b("01", 2, "abandoned"),
           b("01", 2, "win"), b("01", 10, "lose", True), b("01", 10, "win", True), b("02", 1, "win")]
    expect("first tries", [(x["chapterLevel"], x["result"]) for x in first_tries(run)],
           [(1, "win"), (2, "lose"), (10, "lose"), (1, "win")])
    expect("longest losing run", longest_losing_run(run), 3)
    expect("level after", level_after(run, 1), [2, 2, 2, 2, 3, 10, 11, 2])
    for name, got, want in [("p50 odd", percentile([3, 1, 2], 50), 2), ("p10", percentile([0, 10], 10), 1),
                            ("p90 one", percentile([7], 90), 7)]:
        expect(name, got, want)
    for battle, want in [(b("01", 20, "win"), "hook"), (b("01", 21, "win"), "chapter1"),
                         (b("01", 95, "win"), "chapter1"), (b("03", 5, "win"), "chapter03")]:
        expect(f"bucket {battle['chapter']} {battle['chapterLevel']}", bucket(battle), want)

    report = {"seed": 1, "levelStart": 1, "levelEnd": 4, "wins": 3, "losses": 4, "abandoned": 1, "perBattle": run}
    s = summarise([report], len(run))
    expect("hook rate", s["values"]["hook"], 50.0)
    expect("boss rate", s["values"]["boss"], 0.0)
    expect("chapter 02 rate", s["values"]["chapter02"], 100.0)
    expect("streak", s["values"]["streak"], 3)
    lines, results = check_goals("random", s)
    expect("hook line", lines[0],
           "balance-random: first-try win rate, ordinary levels 1-20 50.0 % (goal >= 95 %, 2 levels)")
    expect("hook unmet", results[0]["met"], False)
    expect("streak met", [r["met"] for r in results if r["key"] == "streak"], [True])
    expect("unplayed chapter", [r["met"] for r in results if r["key"] == "chapter05"], [False])
    for f in failures:
        print("balance self-test: " + f, file=sys.stderr)
    print("balance self-test: " + ("ok" if not failures else f"{len(failures)} failed"))
    return 0 if not failures else 1


# ---------------------------------------------------------------------------------------------


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--battles", type=int, default=400)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--arrow", default="random", help="comma-separated skills: random, good, perfect")
    ap.add_argument("--exe")
    ap.add_argument("--content", default=os.path.join(ROOT, "content"),
                    help="content folder to play (default: the tree's own)")
    ap.add_argument("--png", default=os.path.join(ROOT, "docs", "balance.png"))
    ap.add_argument("--json", default=os.path.join(ROOT, "docs", "balance.json"))
    ap.add_argument("--no-plot", action="store_true")
    ap.add_argument("--keep", help="leave every seed's report and log in this folder")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()

    skills = [s for s in args.arrow.split(",") if s]
    if not skills or any(s not in SKILLS for s in skills):
        ap.error("--arrow takes random, good and perfect")
    if args.seeds < 1 or args.battles < 1 or args.jobs < 1:
        ap.error("--seeds, --battles and --jobs must be at least 1")
    exe = find_exe(args.exe)
    if not exe:
        print("balance: no gearstrike executable (build it, or pass --exe)", file=sys.stderr)
        return 1

    work = args.keep or tempfile.mkdtemp(prefix="gearstrike-balance-")
    os.makedirs(os.path.join(work, "config", "gearstrike"), exist_ok=True)
    with open(os.path.join(work, "config", "gearstrike", "settings.json"), "w") as f:
        json.dump({"ads": {"videoSeconds": 1, "endCardSeconds": 0}}, f)
    # Copies of the game and its content, so a rebuild or an edit during the run cannot mix two
    # games in one curve.
    copy = os.path.join(work, "gearstrike")
    shutil.copy2(exe, copy)
    exe_shown, exe = exe, copy
    content = os.path.join(work, "content")
    shutil.rmtree(content, ignore_errors=True)
    shutil.copytree(args.content, content, ignore=shutil.ignore_patterns("*.cpp", "*.h", "CMakeLists.txt"))
    print(f"balance: {args.seeds} seeds x {args.battles} battles, arrow {','.join(skills)}, "
          f"{args.jobs} jobs, {exe_shown}", flush=True)
    started = time.monotonic()
    reports = {s: [] for s in skills}
    broken = []
    jobs = [(seed, skill) for skill in skills for seed in range(args.first_seed, args.first_seed + args.seeds)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_seed, exe, work, seed, args.battles, skill) for seed, skill in jobs]
        for done in concurrent.futures.as_completed(futures):
            seed, skill, code, data, seconds, folder = done.result()
            if code != 0 or not data or data.get("error"):
                why = (data or {}).get("error") or f"exit code {code}"
                broken.append(f"{skill} seed {seed}: {why} (log {os.path.join(folder, 'run.log')})")
                print(f"balance: {skill} seed {seed} broke off: {why}", flush=True)
                continue
            reports[skill].append(data)
            print(f"balance: {skill} seed {seed}: level {data['levelEnd']}, wins {data['wins']}, "
                  f"losses {data['losses']} ({seconds:.0f} s)", flush=True)
    wall = time.monotonic() - started

    summaries = {}
    all_results = {}
    lines = []
    for skill in skills:
        if not reports[skill]:
            continue
        reports[skill].sort(key=lambda r: r["seed"])
        summaries[skill] = summarise(reports[skill], args.battles)
        skill_lines, results = check_goals(skill, summaries[skill])
        lines += skill_lines
        all_results[skill] = results
    for skill, s in summaries.items():
        for c, v in s["chapters"].items():
            print(f"  {skill} chapter {c}: {v['battles']} battles, first-try ordinary "
                  f"{v['ordinaryFirstTry']:.1f} % of {v['ordinaryLevels']}, boss {v['bossFirstTry']:.1f} % "
                  f"of {v['bossLevels']}")
    print(f"balance: whole run {wall:.0f} s wall with {args.jobs} jobs")
    for line in lines:
        print(line)
    met = sum(r["met"] for rs in all_results.values() for r in rs)
    total = sum(len(rs) for rs in all_results.values())
    print(f"balance: {met} of {total} goals met")

    summary = {
        "seeds": args.seeds,
        "firstSeed": args.first_seed,
        "battles": args.battles,
        "jobs": args.jobs,
        "wallSeconds": round(wall, 1),
        "broken": broken,
        "skills": {
            skill: {
                "goals": all_results[skill],
                "chapters": s["chapters"],
                "seeds": s["seeds"],
                # Every tenth battle is enough for a curve.
                "level": [row for row in s["level"] if row[0] % 10 == 0 or row[0] == 1],
                "coins": [row for row in s["coins"] if row[0] % 10 == 0 or row[0] == 1],
            }
            for skill, s in summaries.items()
        },
    }

    def clean(v):
        if isinstance(v, float):
            return None if math.isnan(v) else round(v, 2)
        if isinstance(v, dict):
            return {k: clean(x) for k, x in v.items()}
        if isinstance(v, list):
            return [clean(x) for x in v]
        return v

    if args.json:
        os.makedirs(os.path.dirname(os.path.abspath(args.json)), exist_ok=True)
        with open(args.json, "w") as f:
            json.dump(clean(summary), f, indent=1)
            f.write("\n")
        print(f"balance: summary written to {args.json}")
    if not args.no_plot and summaries and plot(args.png, work, summaries, args.battles, args.seeds):
        print(f"balance: plot written to {args.png}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
