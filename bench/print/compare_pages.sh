#!/usr/bin/env bash
# Prints the same files with two print_bench programs (say, built before and after a
# change that only moves code) and compares every page content stream of their PDF
# files: the generated 1,000-record file and each real export, in both formats.
# Prints a line a file and format, with the numbers of the pages that differ, and
# on its last line:
#   pages_compared: N pages_differing: D
# Exits 1 when any page differs or a run fails.
#
# usage: compare_pages.sh BEFORE_PRINT_BENCH AFTER_PRINT_BENCH
# ZL_REAL_DATA names the folder of real exports (default: ZL_REAL_DATA_DIR of the
# build the second program comes from); without it only the generated file is
# compared.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
before=$1 after=$2
cache=$(dirname "$after")/../../CMakeCache.txt
real=${ZL_REAL_DATA:-$(sed -n 's/^ZL_REAL_DATA_DIR:PATH=//p' "$cache" 2>/dev/null)}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
inputs=("")
if [ -d "$real" ]; then
  for f in "$real"/*.csv "$real"/*.tsv "$real"/*.txt; do
    [ -f "$f" ] && inputs+=("$f")
  done
else
  echo "no real exports at '$real': the generated file only"
fi

compared=0 differing=0 status=0
for input in "${inputs[@]}"; do
  name=${input:+$(basename "$input")}
  name=${name:-generated-1000}
  for format in packets labels; do
    for side in before after; do
      program=$before
      [ $side = after ] && program=$after
      dir="$out/$name-$format-$side"
      args=(--format "$format" --out "$dir")
      [ -n "$input" ] && args+=(--file "$input")
      if ! "$program" "${args[@]}" > "$dir.log" 2>&1; then
        echo "$name $format: the $side program failed"; tail -n 3 "$dir.log"
        status=1; continue 2
      fi
      python3 "$here/page_streams.py" "$dir/$format.pdf" "$dir/pages" > "$dir.count"
    done
    pages=$(cat "$out/$name-$format-after.count")
    changed=$(diff -rq "$out/$name-$format-before/pages" "$out/$name-$format-after/pages" \
      | sed -n 's/.*page-0*\([0-9][0-9]*\)\.bin differ$/\1/p' | sort -n | tr '\n' ' ' | sed 's/ $//')
    differ=$(diff -rq "$out/$name-$format-before/pages" "$out/$name-$format-after/pages" | wc -l)
    if [ "$(cat "$out/$name-$format-before.count")" != "$pages" ]; then
      echo "$name $format: $(cat "$out/$name-$format-before.count") pages before, $pages after"
      status=1
    fi
    echo "$name $format: $pages pages, $differ differing${changed:+ (pages $changed)}"
    compared=$((compared + pages)) differing=$((differing + differ))
  done
done
echo "pages_compared: $compared pages_differing: $differing"
[ $differing = 0 ] || status=1
exit $status
