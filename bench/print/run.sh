#!/usr/bin/env bash
# Runs print_bench and print_floor on 1,000 generated records (accented text, one
# duplicate sheet in about twenty), each format in a process of its own, in rounds,
# then checks the PDF files of the last round: every page of both is rendered at
# 300 dpi and every barcode decoded with zbar; each file must read back as exactly
# the catalogue numbers printed, each once. Prints each run's figures, the decode
# results, and on its last line the medians:
#   packets_labels_per_s: X labels_labels_per_s: Y pdf_kb_per_label: Z peak_mb: M
#   packets_floor_ratio: A labels_floor_ratio: B
#   packets_one_core_ratio: C labels_one_core_ratio: D
# (one line). A floor ratio is Print All's time over the floor's, the same pages
# written by a plain QPainter loop. Both programs run pinned to the same cores
# (taskset); each round also runs both on one core alone, where Print All's writing
# thread gains nothing: the one-core ratios. Targets: at least 230 labels a second
# in both formats, at most 5 KB of PDF a label, peak memory under 400 MB.
#
# usage: run.sh [PRINT_BENCH [PRINT_FLOOR]]
# Without arguments it builds Release (-O2) binaries in build-bench/.
# ZL_BENCH_RECORDS sets the number of records (default 1000), ZL_BENCH_RUNS the
# rounds (default 3), ZL_BENCH_CORES the cores (a taskset list; default those this
# shell may use), ZL_BENCH_ONE_CORE the single core (default the last of those).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

source "$top/bench/build-release.sh"
bench=${1:-$(build_release print_bench)}
if [ $# -ge 2 ]; then
  floor=$2
else
  build_release print_floor >/dev/null
  floor=$(dirname "$bench")/print_floor
fi
records=${ZL_BENCH_RECORDS:-1000}
runs=${ZL_BENCH_RUNS:-3}
cores=${ZL_BENCH_CORES:-$(taskset -pc $$ | sed 's/.*: //')}
one_core=${ZL_BENCH_ONE_CORE:-$(taskset -c "$cores" python3 -c 'import os; print(max(os.sched_getaffinity(0)))')}
echo "cores: $cores; one core: $one_core"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Runs one program, fresh, on one format, on the cores given; keeps its output in
# $out/NAME.txt. The offscreen platform warns at every window raise; keep that out
# of the figures.
run() {
  local on=$1 program=$2 format=$3 name=$4
  if ! taskset -c "$on" "$program" --format "$format" --records "$records" --out "$out" > "$out/$name.txt" 2> "$out/$name.err"; then
    cat "$out/$name.txt" "$out/$name.err" >&2
    exit 1
  fi
}

# Each round runs Print All and the floor on both formats in turn, so a change in
# the machine's load touches both sides alike.
for ((i = 0; i < runs; i++)); do
  for format in packets labels; do
    run "$cores" "$bench" "$format" "$format-$i"
    run "$cores" "$floor" "$format" "floor-$format-$i"
    run "$one_core" "$bench" "$format" "one-$format-$i"
    run "$one_core" "$floor" "$format" "one-floor-$format-$i"
    tail -n 1 "$out/$format-$i.txt" >> "$out/$format.figures"
    awk '{print $4}' "$out/floor-$format-$i.txt" >> "$out/floor-$format.seconds"
    tail -n 1 "$out/one-$format-$i.txt" | awk '{print $4}' >> "$out/one-$format.seconds"
    awk '{print $4}' "$out/one-floor-$format-$i.txt" >> "$out/one-floor-$format.seconds"
  done
  head -n 1 "$out/packets-$i.txt" "$out/labels-$i.txt" | sed '/^==>/d;/^$/d'
done

# Every barcode of a PDF file, one a line; pages are read in parallel, one page image
# on disk per reader.
decode_all() {
  local pdf=$1 pages
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
  seq 1 "$pages" | xargs -P "$(nproc)" -I{} sh -c '
    pdftoppm -r 300 -gray -f {} -l {} -singlefile "$1" "$2/page{}" 2>/dev/null
    zbarimg -q --raw "$2/page{}.pgm" 2>/dev/null || true
    echo
    rm -f "$2/page{}.pgm"' sh "$pdf" "$out" | sed '/^$/d'
}

sort "$out/numbers.txt" > "$out/expected.txt"
status=0
for format in packets labels; do
  decode_all "$out/$format.pdf" | sort > "$out/$format.decoded"
  found=$(wc -l < "$out/$format.decoded")
  if cmp -s "$out/$format.decoded" "$out/expected.txt"; then
    echo "$format: $found barcodes decoded at 300 dpi, every number once"
  else
    status=1
    missing=$(comm -23 "$out/expected.txt" "$out/$format.decoded" | wc -l)
    extra=$(comm -13 "$out/expected.txt" "$out/$format.decoded" | wc -l)
    echo "$format: $found barcodes decoded at 300 dpi; $missing numbers missing, $extra unexpected or repeated"
  fi
done

python3 - "$records" "$out" <<'PY'
import statistics, sys
records, out = int(sys.argv[1]), sys.argv[2]
med = statistics.median
def figures(format):
    rows = [dict(zip(line.split()[0::2], line.split()[1::2])) for line in open(f"{out}/{format}.figures")]
    return rows
def seconds_in(name):
    return med(float(x) for x in open(f"{out}/{name}.seconds"))
seconds, floor, one, kb, peak = {}, {}, {}, [], []
for format in ("packets", "labels"):
    rows = figures(format)
    seconds[format] = med(float(r["seconds:"]) for r in rows)
    cpu = med(float(r["cpu_seconds:"]) for r in rows)
    floor[format] = seconds_in(f"floor-{format}")
    one[format] = seconds_in(f"one-{format}") / seconds_in(f"one-floor-{format}")
    kb += [float(r["pdf_kb_per_label:"]) for r in rows]
    peak += [float(r["peak_mb:"]) for r in rows]
    print(f"{format}: Print All {seconds[format]:.3f} s ({cpu:.3f} s of processor time), "
          f"floor {floor[format]:.3f} s; on one core {seconds_in(f'one-{format}'):.3f} s, "
          f"floor {seconds_in(f'one-floor-{format}'):.3f} s (medians of {len(rows)})")
print(f"packets_labels_per_s: {records / seconds['packets']:.0f} labels_labels_per_s: {records / seconds['labels']:.0f} "
      f"pdf_kb_per_label: {max(kb):.2f} peak_mb: {max(peak):.0f} "
      f"packets_floor_ratio: {seconds['packets'] / floor['packets']:.2f} labels_floor_ratio: {seconds['labels'] / floor['labels']:.2f} "
      f"packets_one_core_ratio: {one['packets']:.2f} labels_one_core_ratio: {one['labels']:.2f}")
PY
exit "$status"
