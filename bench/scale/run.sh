#!/usr/bin/env bash
# Scale rows: large and hostile files, each opened in its own process, its first
# page shown in both formats and printed into PDF files (a Release scale_bench).
# Each row reports its steps' milliseconds and its peak memory, or how far it came
# before the time limit (ZL_SCALE_SECONDS, default 120) or the memory limit
# (ZL_SCALE_MB, default 4096) stopped it.
#
# usage: run.sh [ROW...]    rows: see make_files.py
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
limit=${ZL_SCALE_SECONDS:-120}
memory=${ZL_SCALE_MB:-4096}

source "$top/bench/build-release.sh"
bench=${ZL_SCALE_BENCH:-$(build_release scale_bench)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t rows < <(python3 "$here/make_files.py" "$work" "$@")
for row in "${rows[@]}"; do
  mkdir -p "$work/$row.out"
  size=$(du -h "$work/$row.csv" | cut -f1)
  status=0
  ( ulimit -v $((memory * 1024)); exec timeout "$limit" "$bench" "$work/$row.csv" "$work/$row.out" ) \
    > "$work/$row.txt" 2> "$work/$row.err" || status=$?
  if ((status == 0)); then
    echo "$row ($size): $(tail -n 1 "$work/$row.txt")"
  else
    reason="exit $status"
    ((status == 124)) && reason="stopped after $limit s"
    echo "$row ($size): $reason; done: $(grep -E '^[a-z ]+: [0-9.]+ ms' "$work/$row.err" | tr '\n' ';')"
  fi
  rm -f "$work/$row.csv"
done
