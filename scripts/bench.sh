#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its ratio against a raw baseline of the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
status=0
for b in build/bench/bench_*; do
  [[ -f $b && -x $b ]] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" || status=1
done
exit $status
