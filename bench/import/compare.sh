#!/usr/bin/env bash
# Times import_bench against Python 3's csv.DictReader on the same generated files,
# the project's (21 columns) and a wide one (44 columns: quotes, accents, duplicate
# sheets, a repeated column name), each at 10,000 and 100,000 records, and reads
# import_bench's peak memory from /usr/bin/time -v. Prints the figures and how they
# stand against the targets, for each kind of file:
#   100,000 records in at most 0.4 of Python's time; 10 times the records in at
#   most 12 times the time (both on the median of the rounds); peak resident memory
#   at most 12 times the file's size.
#
# usage: compare.sh [IMPORT_BENCH]
# Without an argument it builds a Release (-O2) import_bench in build-bench/
# (or $ZL_BENCH_BUILD). ZL_BENCH_RUNS sets the number of rounds (default 9).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

source "$top/bench/build-release.sh"
bench=${1:-$(build_release import_bench)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/generate.py" 10000 "$work/10k.csv"
python3 "$here/generate.py" 100000 "$work/100k.csv"
python3 "$here/generate.py" --wide 10000 "$work/wide10k.csv"
python3 "$here/generate.py" --wide 100000 "$work/wide100k.csv"

python_time() {
  python3 - "$1" <<'PY'
import csv, sys, time
start = time.perf_counter()
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
print(f"{time.perf_counter() - start:.4f}")
PY
}
bench_time() { "$bench" "$1" | tail -n 1 | awk '{print $4}'; }

# Each round runs import_bench and Python on every file in turn, so a change in the
# machine's load touches both sides alike.
runs=${ZL_BENCH_RUNS:-9}
kinds="project wide"
declare -A t p
for ((i = 0; i < runs; i++)); do
  for kind in $kinds; do
    prefix=$([ "$kind" = wide ] && echo wide || true)
    for size in 10k 100k; do
      t[$kind$size]+="$(bench_time "$work/$prefix$size.csv") "
      p[$kind$size]+="$(python_time "$work/$prefix$size.csv") "
    done
  done
done

for kind in $kinds; do
  prefix=$([ "$kind" = wide ] && echo wide || true)
  size10k=$(stat -c %s "$work/${prefix}10k.csv")
  size100k=$(stat -c %s "$work/${prefix}100k.csv")
  records=$("$bench" "$work/${prefix}100k.csv" | tail -n 1 | awk '{print $2}')
  peak_kb=$(/usr/bin/time -v "$bench" "$work/${prefix}100k.csv" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}')
  python3 - "$kind" "$size10k" "$size100k" "$records" "$peak_kb" "${t[${kind}10k]}" "${t[${kind}100k]}" \
    "${p[${kind}10k]}" "${p[${kind}100k]}" <<'PY'
import statistics, sys
kind = sys.argv[1]
size10k, size100k, records, peak_kb = map(int, sys.argv[2:6])
t10k, t100k, p10k, p100k = ([float(x) for x in arg.split()] for arg in sys.argv[6:10])
med, best = statistics.median, min
mb = 1024 * 1024
peak = peak_kb * 1024
print(f"{kind} file 10k: {size10k / mb:.1f} MiB   100k: {size100k / mb:.1f} MiB   records shown: {records}   rounds: {len(t10k)}")
print(f"{'':20}{'10k median':>12}{'10k best':>10}{'100k median':>13}{'100k best':>11}")
for name, small, large in (("import_bench", t10k, t100k), ("python DictReader", p10k, p100k)):
    print(f"{name:20}{med(small):12.4f}{best(small):10.4f}{med(large):13.4f}{best(large):11.4f}")
print(f"peak RSS 100k: {peak / mb:.1f} MiB")
# Medians: a single lucky or unlucky round of a 15 ms run moves a ratio of bests a lot.
checks = [
    ("100k / python", med(t100k) / med(p100k), 0.4),
    ("100k / 10k", med(t100k) / med(t10k), 12.0),
    ("peak RSS / file size", peak / size100k, 12.0),
]
for name, value, limit in checks:
    print(f"{kind + ' ' + name:32} {value:6.2f}  (at most {limit:g}) {'ok' if value <= limit else 'OVER'}")
PY
done
