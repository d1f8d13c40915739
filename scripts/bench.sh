#!/usr/bin/env bash
# Builds and runs the physics benchmark: the engine's cost per physics step for a carrom board after a break
# and a soccer pitch after a few shots, next to the raw Box2D / Bullet step of the same bodies, with the
# overhead ratio of our layer (target: at most 1.25). Optimised (-O2) build in build-bench/ (or $FB_BUILD_DIR).
# Not part of ctest. Extra arguments go to the benchmark (for example --benchmark_filter=Carrom).
set -euo pipefail
bash "$(cd "$(dirname "$0")" && pwd)/setup.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FB_BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFB_BUILD_BENCH=ON -DFB_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target physics_bench
"$build/bench/physics_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
