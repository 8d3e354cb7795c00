#!/usr/bin/env bash
# Runs print_bench on 1,000 generated records, then checks its PDF files: every page
# of both is rendered at 300 dpi and every barcode decoded with zbar; each file must
# read back as exactly the catalogue numbers printed, each once. Prints the bench's
# figures, the decode results, and the bench's figures line last. Targets: at least
# 230 labels a second in both formats, at most 5 KB of PDF a label, peak memory
# under 400 MB.
#
# usage: run.sh [PRINT_BENCH]
# Without an argument it builds a Release (-O2) print_bench in build-bench/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

source "$top/bench/build-release.sh"
bench=${1:-$(build_release print_bench)}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The offscreen platform warns at every window raise; keep that out of the figures.
if ! "$bench" --out "$out" > "$out/bench.txt" 2> "$out/bench.err"; then
  cat "$out/bench.txt" "$out/bench.err" >&2
  exit 1
fi
cat "$out/bench.txt"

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
tail -n 1 "$out/bench.txt"
exit "$status"
