# Sourced by the benchmark scripts. build_release TARGET configures and builds a
# Release (-O2) TARGET in build-bench/ (or $ZL_BENCH_BUILD) and prints the path of
# the binary, which bench/NAME/NAME_bench holds for the target NAME_bench.
# Every benchmark builds with the same flags: they share the folder, and one that
# set other flags would rebuild all of it for the next.
build_release() {
  local target=$1 top build
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build=${ZL_BENCH_BUILD:-$top/build-bench}
  # A command substitution does not stop at the first failure; return at each.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DZL_BUILD_TESTS=OFF >/dev/null || return
  cmake --build "$build" --target "$target" >/dev/null || return
  echo "$build/bench/${target%_bench}/$target"
}
