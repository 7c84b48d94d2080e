#!/usr/bin/env bash
# Builds Memora (Release) and starts it, optionally with a document.
# Usage: scripts/run.sh [DOCUMENT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMEMORA_BENCH=OFF >/dev/null
cmake --build "$root/build-release" --target memora
exec "$root/build-release/memora" "$@"
