#!/usr/bin/env bash
# Balance run: the autoplay bot plays N battles headless with a fixed seed on a fresh account; the
# script prints the level reached, the win rate per chapter and the coins over time, and plots
# level and coins against battles into a PNG (gnuplot).
#
#   tools/balance/balance.sh [--battles N] [--seed S] [--exe PATH] [--png FILE] [--keep DIR]
#
# The executable defaults to $GEARSTRIKE, else the release build, else the dev build. --keep
# leaves the JSON report and the per-battle table in DIR.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
battles=300
seed=7
exe="${GEARSTRIKE:-}"
png="$root/docs/balance.png"
keep=""

while [ $# -gt 0 ]; do
  case "$1" in
    --battles) battles="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --exe) exe="$2"; shift 2 ;;
    --png) png="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "balance: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ -z "$exe" ]; then
  for candidate in "$root/build/release/app/gearstrike" "$root/build/dev/app/gearstrike"; do
    if [ -x "$candidate" ]; then exe="$candidate"; break; fi
  done
fi
[ -n "$exe" ] && [ -x "$exe" ] || { echo "balance: no gearstrike executable (build it, or pass --exe)" >&2; exit 1; }
command -v gnuplot >/dev/null || { echo "balance: gnuplot is missing (scripts/setup installs gnuplot-nox)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
report="$work/report.json"
table="$work/battles.tsv"

echo "balance: $battles battles, seed $seed, $exe"
"$exe" --headless --autoplay "$battles" --seed "$seed" --data-dir "$work/data" --report "$report" >"$work/run.log" 2>&1 ||
  { tail -5 "$work/run.log" >&2; echo "balance: the run broke off" >&2; exit 1; }

# The report's per-battle entries, one object per battle with one "key": value per line.
awk '
  /"perBattle"/ { inside = 1; next }
  inside && /^  \]/ { inside = 0 }
  inside && /"[a-zA-Z]+": / {
    line = $0
    sub(/^ *"/, "", line); key = line; sub(/".*/, "", key)
    value = line; sub(/^[^:]*: */, "", value); sub(/,$/, "", value); gsub(/"/, "", value)
    row[key] = value
  }
  inside && /^    }/ { print row["battle"] "\t" row["level"] "\t" row["chapter"] "\t" row["result"] "\t" row["coinsAfter"] }
' "$report" >"$table"
[ -s "$table" ] || { echo "balance: the report holds no battles" >&2; exit 1; }

awk -F'\t' -v seed="$seed" '
  { n++; level[n] = $2; res[n] = $4; coins[n] = $5
    games[$3]++; if ($4 == "win") { wins[$3]++; won++ }
    if (!($3 in first)) { first[$3] = n; order[++chapters] = $3 } }
  END {
    last = level[n] + (res[n] == "win" ? 1 : 0)
    printf "battles %d (seed %d): won %d, lost or abandoned %d; level %d -> %d\n", n, seed, won, n - won, level[1], last
    for (i = 1; i <= chapters; i++) {
      c = order[i]
      printf "  chapter %s: battles %d from battle %d, win rate %.0f%%\n", c, games[c], first[c], 100 * wins[c] / games[c]
    }
    printf "  coins after battle:"
    for (b = 25; b <= n; b += 25) printf " %d:%d", b, coins[b]
    printf "\n"
  }' "$table"

mkdir -p "$(dirname "$png")"
gnuplot <<PLOT
set terminal pngcairo size 1000,560 font "DejaVu Sans,11"
set output "$png"
set title "Autoplay balance run: $battles battles, seed $seed"
set xlabel "battle"
set ylabel "level"
set y2label "coins after the battle"
set ytics nomirror
set y2tics
set key top left
set grid xtics ytics
set datafile separator "\t"
plot "$table" using 1:2 with lines lw 2 lc rgb "#2f6fd0" title "level", \
     "$table" using 1:5 axes x1y2 with lines lw 1 lc rgb "#d08a1f" title "coins", \
     "$table" using 1:(strcol(4) eq "win" ? NaN : \$2) with points pt 7 ps 0.8 lc rgb "#c02020" title "lost battle"
PLOT
echo "balance: plot written to $png"

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$report" "$table" "$keep/"
fi
