#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with Clang, AddressSanitizer and UBSan into build-fuzz/ (or
# $FB_BUILD_DIR) and runs each for FB_FUZZ_SECONDS (default 60) seconds, starting from its seed corpus in
# fuzz/corpus/<target> (read only; what the run finds is kept in the build folder). A crash stops the
# script with the failing input saved as <build>/artifacts-<target>/crash-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FB_FUZZ_SECONDS:-60}"
build="${FB_BUILD_DIR:-$root/build-fuzz}"
bash "$root/scripts/setup.sh" clang
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFB_FUZZ=ON -DFB_BUILD_TESTS=OFF -DFB_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
targets=(scenario_script profile_values replay_file)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus-$t" "$build/artifacts-$t"
  echo "fuzz: $t for $seconds s"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts-$t/" "$build/corpus-$t" "$root/fuzz/corpus/$t"
done
