# Sourced by the scripts that run sanitized binaries: any report ends the run with
# a failure, leaks included, except those that tests/sanitizers/lsan.supp names;
# a ThreadSanitizer report too.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=halt_on_error=1:exitcode=66
