#!/usr/bin/env bash
# Builds Memora and runs every test: core tests (twice: C locale and a UTF-8
# locale), GUI tests under Xvfb with openbox as window manager, the core tests under ASan/UBSan and the
# fuzz targets for a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/deps.sh" test

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

status=0
echo "== core and GUI tests"
( cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$root/scripts/with-wm.sh" ctest --output-on-failure -j "$jobs" --timeout 900 ) || status=1

utf8=C.UTF-8
locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$' && utf8=ja_JP.UTF-8
echo "== core tests under LANG=$utf8"
( cd "$build" && LANG=$utf8 LC_ALL=$utf8 ctest --output-on-failure -j "$jobs" \
    -E memora_gui_tests --timeout 900 ) || status=1

if [ "${MEMORA_QUICK:-0}" != 1 ]; then
  echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  san="$root/build-asan"
  cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMEMORA_CORE_ONLY=ON \
        -DMEMORA_BENCH=OFF -DMEMORA_SANITIZE=ON >/dev/null
  cmake --build "$san" -j "$jobs" --target memora_core_tests memora-probe
  ( cd "$san" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" --timeout 900 ) || status=1

  if ls "$root"/tests/fuzz/*.cpp >/dev/null 2>&1; then
    echo "== fuzz targets (20 s each)"
    fz="$root/build-fuzz"
    cmake -S "$root" -B "$fz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEMORA_CORE_ONLY=ON \
          -DMEMORA_BENCH=OFF -DMEMORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    for src in "$root"/tests/fuzz/*.cpp; do
      name=$(basename "$src" .cpp)
      cmake --build "$fz" -j "$jobs" --target "$name"
      corpus="$fz/corpus-$name"; mkdir -p "$corpus"
      seeds="$root/tests/fuzz/seeds/$name"
      if "$fz/$name" -max_total_time=20 -rss_limit_mb=2048 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
           >"$fz/$name.log" 2>&1; then
        echo "$name: ok ($(grep -o 'Done [0-9]* runs' "$fz/$name.log" | tail -1))"
      else
        echo "$name: FAILED"; tail -40 "$fz/$name.log"; status=1
      fi
    done
  fi
fi

if [ $status -eq 0 ]; then echo "all test stages passed"; else echo "some test stage failed"; fi
exit $status
